#include "ui/controls/YRNPublic.h"

#include <QPainter>

namespace yrn {

QColor BorderStateColor(int index)
{
    if (index < 0 || index >= int(BorderStateColors.size()))
        return QColor();
    return vcl::toQColor(BorderStateColors[size_t(index)]);
}

namespace {

void setPixel(QPainter& painter, int x, int y, const QColor& color)
{
    painter.fillRect(x, y, 1, 1, color);
}

void hLine(QPainter& painter, int x1, int x2, int y, const QColor& color)
{
    if (x2 >= x1)
        painter.fillRect(x1, y, x2 - x1 + 1, 1, color);
}

void vLine(QPainter& painter, int x, int y1, int y2, const QColor& color)
{
    if (y2 >= y1)
        painter.fillRect(x, y1, 1, y2 - y1 + 1, color);
}

} // namespace

void DrawRoundBorder(QPainter& painter, const QRect& rect, const QColor& inner, const QColor& outer)
{
    if (rect.width() < 1 || rect.height() < 1)
        return;
    const int l = rect.left();
    const int t = rect.top();
    const int r = rect.right(); // last column
    const int b = rect.bottom(); // last row

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setCompositionMode(QPainter::CompositionMode_Source);

    hLine(painter, l, r, t, outer);
    hLine(painter, l, r, b, outer);
    vLine(painter, l, t, b, outer);
    vLine(painter, r, t, b, outer);

    hLine(painter, l + 1, r - 1, t + 1, inner);
    hLine(painter, l + 1, r - 1, b - 1, inner);
    vLine(painter, l + 1, t + 1, b - 1, inner);
    vLine(painter, r - 1, t + 1, b - 1, inner);

    // Corner pattern for the top-left corner; 'W' white, 'O' outer, 'I' inner, '-' untouched.
    static constexpr const char* corner[4] = {"WWWO", "WWOI", "WOIO", "OIO-"};
    const QColor white(255, 255, 255);
    for (int dy = 0; dy < 4; ++dy) {
        for (int dx = 0; dx < 4; ++dx) {
            const char c = corner[dy][dx];
            if (c == '-')
                continue;
            const QColor& color = c == 'W' ? white : (c == 'O' ? outer : inner);
            setPixel(painter, l + dx, t + dy, color);
            setPixel(painter, r - dx, t + dy, color);
            setPixel(painter, l + dx, b - dy, color);
            setPixel(painter, r - dx, b - dy, color);
        }
    }
    painter.restore();
}

void DrawDropArrow(QPainter& painter, const QPoint& point, bool pointsUp, const QColor& color)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (int i = 0; i <= 4; ++i) {
        const int y = pointsUp ? point.y() + i : point.y() - i;
        setPixel(painter, point.x() - i, y, color);
        setPixel(painter, point.x() + i, y, color);
    }
    painter.restore();
}

} // namespace yrn
