#include "ui/draw/FrameDrawing.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace qmrt {

namespace {

// Halves go to the even neighbour (banker's rounding), which the stored frame colours assume.
int nearest(double value)
{
    return static_cast<int>(std::nearbyint(value));
}

quint8 toByte(double unit)
{
    return static_cast<quint8>(std::clamp(nearest(unit * 255.0), 0, 255));
}

bool draws(const QColor& color)
{
    return color.isValid() && color.alpha() != 0;
}

// Rectangle edges with exclusive right and bottom, as the frame arithmetic is written.
struct TEdges
{
    int left, top, right, bottom;
    explicit TEdges(const QRect& r)
        : left(r.left())
        , top(r.top())
        , right(r.left() + r.width())
        , bottom(r.top() + r.height())
    {
    }
    QRect rect() const { return QRect(left, top, right - left, bottom - top); }
};

void fill(QPainter& painter, int left, int top, int right, int bottom, const QColor& color)
{
    if (right > left && bottom > top && draws(color))
        painter.fillRect(QRect(left, top, right - left, bottom - top), color);
}

void pixel(QPainter& painter, int x, int y, const QColor& color)
{
    fill(painter, x, y, x + 1, y + 1, color);
}

QRect insetSides(const QRect& rect, TSides sides, int amount)
{
    return rect.adjusted(sides & sdLeft ? amount : 0, sides & sdTop ? amount : 0, sides & sdRight ? -amount : 0,
                         sides & sdBottom ? -amount : 0);
}

QRect drawEtched(QPainter& painter, const QRect& rect, const QColor& a, const QColor& b, TSides sides)
{
    const TEdges r(rect);
    const bool left = sides & sdLeft, top = sides & sdTop, right = sides & sdRight, bottom = sides & sdBottom;
    if (right)
        pixel(painter, r.right - 1, r.top, b);
    if (top && !right)
        pixel(painter, r.right - 1, r.top, a);
    if (bottom)
        pixel(painter, r.left, r.bottom - 1, b);
    if (left && !bottom)
        pixel(painter, r.left, r.bottom - 1, a);
    if (top && !left)
        pixel(painter, r.left, r.top + 1, b);
    if (left && !top)
        pixel(painter, r.left + 1, r.top, b);
    if (bottom && !right)
        pixel(painter, r.right - 1, r.bottom - 2, a);
    if (right && !bottom)
        pixel(painter, r.right - 2, r.bottom - 1, a);
    DrawFrameLine(painter, QRect(r.left + 1, r.top + 1, r.right - r.left - 1, r.bottom - r.top - 1), b, b, sides);
    DrawFrameLine(painter, QRect(r.left, r.top, r.right - r.left - 1, r.bottom - r.top - 1), a, a, sides);
    return insetSides(rect, sides, 2);
}

QRect drawStyledSide(QPainter& painter, QRect rect, TFrameStyleEx style, const TPanelFrame& f, const QColor& flat,
                     bool outer)
{
    switch (style) {
    case fsFlat:
        return DrawFrameLines(painter, rect, flat, flat, f.sides, 1);
    case fsFlatBold:
        return DrawFrameLines(painter, rect, flat, flat, f.sides, 2);
    case fsStatus:
        return DrawFrameLines(painter, rect, f.shadow, f.highlight, f.sides, f.bevelWidth);
    case fsPopup:
        return DrawFrameLines(painter, rect, f.highlight, f.shadow, f.sides, f.bevelWidth);
    case fsFlatRounded: {
        const bool bordered = f.borderWidth > 0 || f.inner != fsNone;
        if (outer) {
            if (!f.seeThrough) {
                const QRect in = DrawFrameLine(painter, rect, f.parentFace, f.parentFace, f.sides);
                const QColor& c = bordered ? f.borderColor : f.face;
                DrawFrameLine(painter, in, c, c, f.sides);
            } else if (bordered) {
                DrawFrameLine(painter, rect.adjusted(1, 1, -1, -1), f.borderColor, f.borderColor, f.sides);
            }
        } else {
            const QRect in = DrawFrameLine(painter, rect, f.borderColor, f.borderColor, f.sides);
            if (!f.seeThrough)
                DrawFrameLine(painter, in, f.face, f.face, f.sides);
        }
        // The cut corners keep what was drawn beneath them: the parent's colour outside.
        return DrawCutCornerFrame(painter, rect, flat, f.sides);
    }
    default:
        return DrawFrameStyle(painter, rect, style, f.sides);
    }
}

} // namespace

THls SplitHls(vcl::TColor color)
{
    const vcl::TColor rgb = vcl::colorToRGB(color);
    const double r = (rgb & 0xFF) / 255.0;
    const double g = ((rgb >> 8) & 0xFF) / 255.0;
    const double b = ((rgb >> 16) & 0xFF) / 255.0;
    const double max = std::max({r, g, b});
    const double min = std::min({r, g, b});
    const double l = (max + min) / 2;
    double h = 0;
    double s = 0;
    if (max != min) {
        const double d = max - min;
        s = l < 0.5 ? d / (max + min) : d / (2 - max - min);
        if (r == max)
            h = (g - b) / d;
        else if (g == max)
            h = 2 + (b - r) / d;
        else
            h = 4 + (r - g) / d;
        h /= 6;
        if (h < 0)
            h += 1;
    }
    return THls{static_cast<quint8>(nearest(h * 240)), static_cast<quint8>(nearest(s * 240)),
                static_cast<quint8>(nearest(l * 240))};
}

vcl::TColor JoinHls(quint8 hue, quint8 saturation, quint8 luminance)
{
    // kept: the hue is divided by 239, so a split and join of pure blue gives RGB 4, 0, 255
    const double h = hue / 239.0;
    const double s = saturation / 240.0;
    const double l = luminance / 240.0;
    const double m2 = l < 0.5 ? (1 + s) * l : (l + s) - l * s;
    if (m2 <= 0)
        return vcl::clBlack;
    const double m1 = 2 * l - m2;
    const double f = (m2 - m1) / m2;
    const double h6 = h * 6;
    const int k = static_cast<int>(h6);
    const double v = m2 * f * (h6 - k);
    const double up = m1 + v;
    const double down = m2 - v;
    double r, g, b;
    switch (k) {
    case 1:
        r = down, g = m2, b = m1;
        break;
    case 2:
        r = m1, g = m2, b = up;
        break;
    case 3:
        r = m1, g = down, b = m2;
        break;
    case 4:
        r = up, g = m1, b = m2;
        break;
    case 5:
        r = m2, g = m1, b = down;
        break;
    default:
        r = m2, g = up, b = m1;
        break;
    }
    return toByte(std::min(r, 1.0)) | (toByte(std::min(g, 1.0)) << 8) | (toByte(std::min(b, 1.0)) << 16);
}

vcl::TColor ShadeDown(vcl::TColor color, quint8 amount)
{
    const THls hls = SplitHls(color);
    return JoinHls(hls.hue, hls.saturation, static_cast<quint8>(std::max(hls.luminance - amount, 0)));
}

vcl::TColor ShadeUp(vcl::TColor color, quint8 amount)
{
    const THls hls = SplitHls(color);
    // kept: the ceiling is 255, past white; the join clamps the channels
    return JoinHls(hls.hue, hls.saturation, static_cast<quint8>(std::min(hls.luminance + amount, 255)));
}

vcl::TColor ShadeBy(vcl::TColor color, int amount)
{
    if (amount < 0)
        return ShadeDown(color, static_cast<quint8>(-amount & 0xFF));
    if (amount > 0)
        return ShadeUp(color, static_cast<quint8>(amount & 0xFF));
    return color;
}

QRect DrawFrameLine(QPainter& painter, const QRect& rect, const QColor& topLeft, const QColor& bottomRight,
                    TSides sides)
{
    if (rect.width() <= 0 || rect.height() <= 0)
        return rect;
    const TEdges r(rect);
    if (sides & sdLeft)
        fill(painter, r.left, r.top, r.left + 1, r.bottom, topLeft);
    if (sides & sdTop)
        fill(painter, r.left, r.top, r.right, r.top + 1, topLeft);
    if (sides & sdRight)
        fill(painter, r.right - 1, r.top, r.right, r.bottom, bottomRight);
    if (sides & sdBottom)
        fill(painter, r.left, r.bottom - 1, r.right, r.bottom, bottomRight);
    return insetSides(rect, sides, 1);
}

QRect DrawFrameLines(QPainter& painter, const QRect& rect, const QColor& topLeft, const QColor& bottomRight,
                     TSides sides, int count)
{
    QRect r = rect;
    for (int i = 0; i < count && r.width() > 0 && r.height() > 0; ++i)
        r = DrawFrameLine(painter, r, topLeft, bottomRight, sides);
    return r;
}

QRect DrawFrameStyle(QPainter& painter, const QRect& rect, TFrameStyleEx style, TSides sides)
{
    if (rect.width() <= 0 || rect.height() <= 0)
        return rect;
    using vcl::toQColor;
    auto twoPasses = [&](vcl::TColor tl1, vcl::TColor br1, vcl::TColor tl2, vcl::TColor br2) {
        const QRect in = DrawFrameLines(painter, rect, toQColor(tl1), toQColor(br1), sides, 1);
        return DrawFrameLines(painter, in, toQColor(tl2), toQColor(br2), sides, 1);
    };
    switch (style) {
    case fsRaised:
        return twoPasses(vcl::cl3DLight, vcl::cl3DDkShadow, vcl::clBtnHighlight, vcl::clBtnShadow);
    case fsLowered:
        return twoPasses(vcl::clBtnShadow, vcl::clBtnHighlight, vcl::cl3DDkShadow, vcl::cl3DLight);
    case fsButtonUp:
        return twoPasses(vcl::clBtnHighlight, vcl::cl3DDkShadow, vcl::cl3DLight, vcl::clBtnShadow);
    case fsButtonDown:
        return twoPasses(vcl::clBtnText, vcl::clBtnText, vcl::clBtnShadow, vcl::clBtnShadow);
    case fsGroove:
        return drawEtched(painter, rect, toQColor(vcl::clBtnShadow), toQColor(vcl::clBtnHighlight), sides);
    case fsBump:
        return drawEtched(painter, rect, toQColor(vcl::clBtnHighlight), toQColor(vcl::clBtnShadow), sides);
    default:
        return rect;
    }
}

QRect DrawCutCornerFrame(QPainter& painter, const QRect& rect, const QColor& color, TSides sides)
{
    if (rect.width() <= 0 || rect.height() <= 0)
        return rect;
    const TEdges r(rect);
    const bool left = sides & sdLeft, top = sides & sdTop, right = sides & sdRight, bottom = sides & sdBottom;
    const int t = top ? 2 : 0, b = bottom ? 2 : 0, l = left ? 2 : 0, rr = right ? 2 : 0;
    if (left)
        fill(painter, r.left, r.top + t, r.left + 1, r.bottom - b, color);
    if (top)
        fill(painter, r.left + l, r.top, r.right - rr, r.top + 1, color);
    if (right)
        fill(painter, r.right - 1, r.top + t, r.right, r.bottom - b, color);
    if (bottom)
        fill(painter, r.left + l, r.bottom - 1, r.right - rr, r.bottom, color);
    if (left && top)
        pixel(painter, r.left + 1, r.top + 1, color);
    if (top && right)
        pixel(painter, r.right - 2, r.top + 1, color);
    if (right && bottom)
        pixel(painter, r.right - 2, r.bottom - 2, color);
    if (bottom && left)
        pixel(painter, r.left + 1, r.bottom - 2, color);
    return QRect(r.left + l, r.top + t, (r.right - rr) - (r.left + l), (r.bottom - b) - (r.top + t));
}

int FrameStyleWidth(TFrameStyleEx style, int bevelWidth)
{
    switch (style) {
    case fsNone:
        return 0;
    case fsFlat:
        return 1;
    case fsStatus:
    case fsPopup:
        return bevelWidth;
    default:
        return 2;
    }
}

QRect DrawPanelFrame(QPainter& painter, const QRect& rect, const TPanelFrame& frame)
{
    if (rect.width() <= 0 || rect.height() <= 0)
        return rect;
    const bool needsFlat = frame.outer == fsFlat || frame.outer == fsFlatBold || frame.outer == fsFlatRounded
        || frame.inner == fsFlat || frame.inner == fsFlatBold || frame.inner == fsFlatRounded;
    QColor flat = frame.flatColor;
    if (needsFlat && frame.flatAdjustment != 0)
        flat = vcl::toQColor(ShadeBy(vcl::fromQColor(frame.flatColor), frame.flatAdjustment));
    QRect r = drawStyledSide(painter, rect, frame.outer, frame, flat, true);
    if (frame.borderWidth > 0)
        r = DrawFrameLines(painter, r, frame.borderColor, frame.borderColor, frame.sides, frame.borderWidth);
    return drawStyledSide(painter, r, frame.inner, frame, flat, false);
}

} // namespace qmrt
