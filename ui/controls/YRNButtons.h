#pragma once

#include "ui/controls/TYRNSpeedButton.h"
#include "ui/draw/VclColor.h"

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QRect>
#include <QString>

class QPainter;

// The speed button's colour schemes and skins, and its face and corner painters.
namespace yrn {

// One row of the colour schemes of TModalColorStyle ($00BBGGRR values).
struct TColorScheme
{
    vcl::TColor color;
    vcl::TColor lightColor;
    vcl::TColor shadowColor;
    vcl::TColor colorWhenDown;
    vcl::TColor hotTrackColor;
    bool flat;
    TYRNSpeedButton::TYRNSpeedButtonStyle style;
};
// nullptr for lcsCustom.
const TColorScheme* ColorScheme(TYRNSpeedButton::TModalColorStyle style);

// One skin of SkinIndex 0..17.
struct TButtonSkin
{
    vcl::TColor color;
    vcl::TColor hotTrackColor;
    vcl::TColor colorWhenDown;
    bool hasBorder;
    bool boldFocusBorder;
    vcl::TColor lightAndShadowColor;
    vcl::TColor borderFocusColor;
    vcl::TColor fontColor;
};
// nullptr outside 0..17.
const TButtonSkin* ButtonSkin(int index);
// The skin a disabled button shows in place of index: 6 for the dark skins 0..8, 16 for the rest.
int DisabledSkinFor(int index);

// The colours of the face in one state, and the BorderStateColors entry of its outer corners.
struct TButtonStateColors
{
    QColor face;
    QColor border;
    QColor font;
    QColor table;
};
TButtonStateColors ButtonStateColors(TYRNSpeedButton::TModalButtonKind kind, bool enabled, bool hot);

// Everything one face is drawn from.
struct TButtonFace
{
    int width = 0;
    int height = 0;
    int numGlyphs = 0;
    QPixmap glyph;
    QPixmap arrow;
    bool down = false;
    bool hot = false;
    bool transparent = false;
    bool enabled = true;
    bool hasPopup = false;
    TYRNSpeedButton::TYRNSpeedButtonStyle style = TYRNSpeedButton::bsModern;
    QColor face;
    QColor border;
    QColor table;
    QColor fontColor;
    QFont font;
    TYRNSpeedButton::TYRNSpeedButtonLayout layout = TYRNSpeedButton::blGlyphLeft;
    QString caption;
    qmrt::TAlignment alignment = qmrt::taCenter;
    TYRNSpeedButton::TModalButtonKind kind = TYRNSpeedButton::mbkNormal;
};

// Where a face puts its caption and glyph frame.
struct TButtonFaceLayout
{
    QString text;
    QRect textRect;
    QRect glyphRect;
    int glyphFrame = 0;
};
TButtonFaceLayout LayoutButtonFace(const QFontMetrics& metrics, const TButtonFace& face);

void PaintButtonFace(QPainter& painter, const TButtonFace& face);

// The corners of a face in rect: the rounded two-ring frame for an enabled cancel button, else the
// anti-aliased corner pixels of the blue or the disabled face (chosen by border).
void DrawButtonCorners(QPainter& painter, const QRect& rect, const QColor& border, const QColor& table,
                       TYRNSpeedButton::TModalButtonKind kind, bool enabled);

} // namespace yrn
