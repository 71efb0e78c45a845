#include "ui/draw/Gradient.h"

#include <QPainter>
#include <QPixmap>
#include <QPolygon>

#include <algorithm>
#include <cmath>

namespace qmrt {

namespace {

// Each channel in 16.16 fixed point, stepped from one colour toward another in n steps.
class TColorStepper
{
public:
    TColorStepper(QRgb from, QRgb to, int steps)
    {
        const int a[3] = {qRed(from), qGreen(from), qBlue(from)};
        const int b[3] = {qRed(to), qGreen(to), qBlue(to)};
        for (int i = 0; i < 3; ++i) {
            acc[i] = a[i] * 65536;
            step[i] = steps > 0 ? (b[i] * 65536 - acc[i]) / steps : 0;
        }
    }
    QColor color() const { return QColor((acc[0] >> 16) & 0xFF, (acc[1] >> 16) & 0xFF, (acc[2] >> 16) & 0xFF); }
    void advance()
    {
        for (int i = 0; i < 3; ++i)
            acc[i] += step[i];
    }

private:
    qint32 acc[3];
    qint32 step[3];
};

int minimumBand(int bands, bool box)
{
    const int k = bands > 8 ? (box ? 256 : 255) / bands + 1 : bands;
    return std::max(k, 1);
}

// Takes positions while the colour stays the band's colour, and at least `least` of them.
template <class Done>
QColor takeBand(TColorStepper& stepper, int least, Done done, auto&& move)
{
    const QColor band = stepper.color();
    int taken = 0;
    do {
        move();
        stepper.advance();
        ++taken;
    } while (!done() && (taken < least || stepper.color() == band));
    return band;
}

// Rows (or columns) from the split toward the edges; a band covers the full width (or height),
// which is what replicating the painted 8-pixel strip gives.
void fillLinearBands(QPainter& painter, const QRect& rect, bool alongX, int split, QRgb start, QRgb stop, int bands)
{
    const int size = alongX ? rect.width() : rect.height();
    const int least = minimumBand(bands, false);
    auto band = [&](int low, int high, const QColor& color) {
        if (alongX)
            painter.fillRect(QRect(rect.left() + low, rect.top(), high - low + 1, rect.height()), color);
        else
            painter.fillRect(QRect(rect.left(), rect.top() + low, rect.width(), high - low + 1), color);
    };
    auto pass = [&](int from, int to, QRgb begin, QRgb target) {
        TColorStepper stepper(begin, target, from - to + 1);
        int pos = from;
        while (pos >= to) {
            const int first = pos;
            const QColor color = takeBand(
                stepper, least, [&] { return pos < to; }, [&] { --pos; });
            band(pos + 1, first, color);
        }
    };
    const int count = split < 0 ? size : split + 1;
    pass(count - 1, 0, stop, start);
    if (split > 0 && size - split - 1 > 0)
        pass(size - 1, split + 1, start, stop);
}

// Concentric L-shaped bands in the top-left quarter, mirrored into the other three.
void fillBoxBands(QPainter& painter, const QRect& rect, int insetX, int insetY, QRgb start, QRgb stop, int bands)
{
    const int w = rect.width(), h = rect.height();
    if (start == stop) {
        painter.fillRect(rect, QColor(start));
        return;
    }
    auto quad = [&](int x0, int x1, int y0, int y1, const QColor& color) {
        if (x1 < x0 || y1 < y0)
            return;
        const int cw = x1 - x0 + 1, ch = y1 - y0 + 1;
        const int l = rect.left(), t = rect.top();
        painter.fillRect(QRect(l + x0, t + y0, cw, ch), color);
        painter.fillRect(QRect(l + w - 1 - x1, t + y0, cw, ch), color);
        painter.fillRect(QRect(l + x0, t + h - 1 - y1, cw, ch), color);
        painter.fillRect(QRect(l + w - 1 - x1, t + h - 1 - y1, cw, ch), color);
    };
    const int halfW = (w - 1) / 2, halfH = (h - 1) / 2;
    const int ex = std::max(halfW - insetX, 0), ey = std::max(halfH - insetY, 0);
    const int steps = std::max(ex, ey) + 1;
    TColorStepper stepper(stop, start, steps);
    qint64 x16 = qint64(ex) * 65536, y16 = qint64(ey) * 65536;
    // A zero extent never drops below 0: it counts as done, and the loop ends.
    const qint64 sx = ex > 0 ? std::max<qint64>(qint64(ex) * 65536 / steps, 1) : 0;
    const qint64 sy = ey > 0 ? std::max<qint64>(qint64(ey) * 65536 / steps, 1) : 0;
    auto done = [&] { return (x16 < 0 || sx == 0) && (y16 < 0 || sy == 0); };
    int px = halfW + 1, py = halfH + 1;
    const int least = minimumBand(bands, true);
    for (;;) {
        const QColor color = takeBand(stepper, least, done, [&] {
            x16 -= sx;
            y16 -= sy;
        });
        // The last band reaches the corner even when it ends past it, so no pixel stays unpainted.
        const int x = static_cast<int>(std::max<qint64>(x16, 0) >> 16);
        const int y = static_cast<int>(std::max<qint64>(y16, 0) >> 16);
        if (y != py)
            quad(x, halfW, y, py - 1, color);
        if (x != px)
            quad(x, px - 1, py, halfH, color);
        px = x;
        py = y;
        if (done())
            break;
    }
}

// Bands as polygons between lines through the corner of origin; up starts bottom-left, down
// bottom-right with the colours swapped.
void fillDiagonalBands(QPainter& painter, const QRect& rect, bool up, QRgb start, QRgb stop, int bands)
{
    const int w = rect.width(), h = rect.height();
    const int x0 = up ? 0 : w;
    const int far = up ? w : 0;
    const int steps = static_cast<int>(std::sqrt(double(w) * w + double(h) * h)) + 1;
    const int half = std::max(steps / 2, 1);
    TColorStepper stepper(up ? start : stop, up ? stop : start, steps);
    const qint64 dx = (qint64(w) * 65536 / half) * (up ? 1 : -1);
    const qint64 dy = std::max<qint64>(qint64(h) * 65536 / half, 1);
    const int least = minimumBand(bands, false);

    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    painter.translate(rect.topLeft());
    auto polygon = [&](QPoint a1, QPoint b1, QPoint b2, QPoint a2, const QColor& color) {
        painter.setBrush(color);
        painter.drawPolygon(QPolygon({a1, b1, b2, a2}));
    };

    // First half: lines from the near vertical edge to the bottom edge.
    qint64 x16 = qint64(x0) * 65536, y16 = qint64(h) * 65536;
    QPoint pa(x0, h), pb(x0, h);
    for (;;) {
        const QColor color = takeBand(
            stepper, least, [&] { return y16 < 0; },
            [&] {
                x16 += dx;
                y16 -= dy;
            });
        if (y16 < 0) {
            polygon(pa, pb, QPoint(far, h), QPoint(x0, 0), color);
            break;
        }
        const QPoint na(x0, static_cast<int>(y16 >> 16)), nb(static_cast<int>(x16 >> 16), h);
        if (na.y() < pa.y() || nb.x() != pb.x()) {
            polygon(pa, pb, nb, na, color);
            pa = na;
            pb = nb;
        }
    }
    // Second half: lines from the top edge to the far vertical edge; the colour keeps stepping.
    x16 = qint64(x0) * 65536;
    y16 = qint64(h) * 65536;
    pa = QPoint(x0, 0);
    pb = QPoint(far, h);
    for (;;) {
        const QColor color = takeBand(
            stepper, least, [&] { return y16 < 0; },
            [&] {
                x16 += dx;
                y16 -= dy;
            });
        if (y16 < 0) {
            polygon(pa, pb, QPoint(far, 0), QPoint(far, 0), color);
            break;
        }
        const QPoint na(static_cast<int>(x16 >> 16), 0), nb(far, static_cast<int>(y16 >> 16));
        if (nb.y() < pb.y() || na.x() != pa.x()) {
            polygon(pa, pb, nb, na, color);
            pa = na;
            pb = nb;
        }
    }
    painter.restore();
}

} // namespace

void PaintGradient(QPainter& painter, const QRect& rect, TGradientDirection direction, const QColor& start,
                   const QColor& stop, int bands)
{
    if (rect.width() <= 0 || rect.height() <= 0)
        return;
    const QRgb a = start.rgb() | 0xFF000000u, b = stop.rgb() | 0xFF000000u;
    const int w = rect.width(), h = rect.height();
    switch (direction) {
    case gdDiagonalUp:
    case gdDiagonalDown:
        if (a == b)
            painter.fillRect(rect, QColor(a));
        else
            fillDiagonalBands(painter, rect, direction == gdDiagonalUp, a, b, bands);
        break;
    case gdHorizontalEnd:
        fillLinearBands(painter, rect, false, -1, a, b, bands);
        break;
    case gdHorizontalCenter:
        fillLinearBands(painter, rect, false, h / 2, a, b, bands);
        break;
    case gdVerticalEnd:
        fillLinearBands(painter, rect, true, -1, a, b, bands);
        break;
    case gdVerticalCenter:
        fillLinearBands(painter, rect, true, w / 2, a, b, bands);
        break;
    case gdHorizontalBox:
        fillBoxBands(painter, rect, w / 4, 0, a, b, bands);
        break;
    case gdVerticalBox:
        fillBoxBands(painter, rect, 0, h / 4, a, b, bands);
        break;
    case gdSquareBox:
        fillBoxBands(painter, rect, 0, 0, a, b, bands);
        break;
    case gdBigSquareBox:
        fillBoxBands(painter, rect, w / 4, h / 4, a, b, bands);
        break;
    }
}

void DrawBackgroundPicture(QPainter& painter, const QRect& clientRect, const QPixmap& picture, bool transparent,
                           bool stretch)
{
    if (picture.isNull() || clientRect.width() <= 0 || clientRect.height() <= 0)
        return;
    painter.save();
    painter.setClipRect(clientRect, Qt::IntersectClip);
    if (stretch) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.drawPixmap(clientRect, picture);
    } else {
        if (!transparent)
            painter.fillRect(clientRect, Qt::white);
        painter.drawPixmap(clientRect.topLeft(), picture);
    }
    painter.restore();
}

} // namespace qmrt
