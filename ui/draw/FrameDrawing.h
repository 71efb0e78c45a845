#pragma once

#include "ui/draw/FrameStyles.h"
#include "ui/draw/VclColor.h"

#include <QColor>
#include <QRect>

class QPainter;

// Colour arithmetic on the 0..240 hue/luminance/saturation scale and one-pixel frames on chosen
// sides. Rectangles are drawn edge to edge: a frame line of R runs along R's outermost pixels.
// A colour with alpha 0 (vcl::toQColor(vcl::clNone)) draws nothing.
namespace qmrt {

struct THls
{
    quint8 hue = 0;
    quint8 saturation = 0;
    quint8 luminance = 0;
    friend bool operator==(const THls&, const THls&) = default;
};

THls SplitHls(vcl::TColor color);
vcl::TColor JoinHls(quint8 hue, quint8 saturation, quint8 luminance);
vcl::TColor ShadeDown(vcl::TColor color, quint8 amount);
vcl::TColor ShadeUp(vcl::TColor color, quint8 amount);
// Only the low byte of the amount counts; 0 returns the colour itself, system colours unresolved.
vcl::TColor ShadeBy(vcl::TColor color, int amount);

// Each returns the rectangle inside what it drew (moved in on the drawn sides only). Empty
// rectangles draw nothing and come back unchanged.
QRect DrawFrameLine(QPainter& painter, const QRect& rect, const QColor& topLeft, const QColor& bottomRight,
                    TSides sides);
QRect DrawFrameLines(QPainter& painter, const QRect& rect, const QColor& topLeft, const QColor& bottomRight,
                     TSides sides, int count);
// The 3-D styles in system colours (fsRaised, fsLowered, fsButtonUp, fsButtonDown, fsGroove, fsBump);
// fsNone and the flat styles, which need the caller's colours, draw nothing here.
QRect DrawFrameStyle(QPainter& painter, const QRect& rect, TFrameStyleEx style, TSides sides);
QRect DrawCutCornerFrame(QPainter& painter, const QRect& rect, const QColor& color, TSides sides);

// Pixels a frame style takes from each side it is drawn on.
int FrameStyleWidth(TFrameStyleEx style, int bevelWidth);

struct TPanelFrame
{
    TFrameStyleEx outer = fsNone;
    TFrameStyleEx inner = fsNone;
    int borderWidth = 0;
    TSides sides = allSides;
    int bevelWidth = 1;
    QColor borderColor;
    QColor highlight;
    QColor shadow;
    QColor flatColor;
    int flatAdjustment = 0;
    QColor face;
    QColor parentFace;
    bool seeThrough = false;
};

// Outer style, border-width band, inner style; returns the face rectangle inside them.
QRect DrawPanelFrame(QPainter& painter, const QRect& rect, const TPanelFrame& frame);

} // namespace qmrt
