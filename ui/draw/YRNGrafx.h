#pragma once

#include <QColor>
#include <QPixmap>
#include <QRect>
#include <QSize>
#include <QString>

class QFontMetrics;
class QPainter;

// What the check box and the radio button share: their glyph strips from the module's resources,
// the choice and placement of a strip's frame, and the caption's rectangle.
namespace yrn {

// The desktop's active-border colour, which VclColor does not resolve; the classic value.
inline QColor ActiveBorderColor()
{
    return QColor(180, 180, 180);
}

// A PNG of the module's own resources by name ("MulSelect1"); an empty pixmap, with a warning,
// when there is none.
QPixmap LoadPngResource(const QString& name);

// Frames of a glyph strip, side by side, each a fifth of the strip's width.
enum TGlyphFrame
{
    gfNormal = 0,
    gfFocused = 1,
    gfHot = 2,
    gfPressed = 3,
    gfDisabled = 4,
};
constexpr int GlyphFrameCount = 5;

// The last state that applies wins: disabled over pressed over hot over focused.
TGlyphFrame GlyphFrameFor(bool focused, bool hot, bool pressed, bool enabled);

// Draws one frame of strip centred in box (clipped to the frame) and returns the frame's rectangle.
QRect DrawGlyphFrame(QPainter& painter, const QPixmap& strip, TGlyphFrame frame, const QRect& box);

// The square box of side thumbWidth at the left of client, centred vertically.
QRect SelectBoxRect(const QRect& client, int thumbWidth);

// The caption's rectangle right of the box: iconSpace after it, up to 2 pixels before the client's
// right edge, centred vertically; right-justified text keeps to the right end.
QRect SelectCaptionRect(const QFontMetrics& metrics, const QString& caption, const QRect& client, int boxRight,
                        int iconSpace, bool rightJustify);

// The control's size: the box (or the wider of the glyph frames, centred on it), iconSpace, the
// caption and 2 pixels; as high as the tallest of box, text and glyphs.
QSize SelectControlSizeHint(const QFontMetrics& metrics, const QString& caption, int thumbWidth, int iconSpace,
                            const QPixmap& glyph, const QPixmap& checkedGlyph);

// Draws the caption clipped to its rectangle in the painter's font, then the dotted focus frame
// round it when focusFrame is set.
void DrawSelectCaption(QPainter& painter, const QString& caption, const QRect& client, int boxRight, int iconSpace,
                       bool rightJustify, const QColor& color, bool focusFrame);

} // namespace yrn
