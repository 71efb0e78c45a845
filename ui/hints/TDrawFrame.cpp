#include "ui/hints/TDrawFrame.h"

#include <QPainter>

QRect TDrawFrame::BodyRect() const
{
    const int left = m_bounds.left();
    const int top = m_bounds.top();
    const int right = m_bounds.left() + m_bounds.width();
    const int bottom = m_bounds.top() + m_bounds.height();
    if (m_direction == pdBottom)
        return QRect(QPoint(left + 2, top), QPoint(right - 4 - 1, bottom - 13 - 1));
    return QRect(QPoint(left + 2, top + 11), QPoint(right - 4 - 1, bottom - 2 - 1));
}

QPolygonF TDrawFrame::Pointer() const
{
    const QRect body = BodyRect();
    const qreal x = body.left() + (body.width() - PointerBase) / 2;
    const qreal edge = m_direction == pdBottom ? body.top() + body.height() : body.top();
    const qreal apex = m_direction == pdBottom ? edge + PointerHeight : edge - PointerHeight;
    return QPolygonF({QPointF(x, edge), QPointF(x + PointerBase / 2.0, apex), QPointF(x + PointerBase, edge)});
}

QPainterPath TDrawFrame::Path() const
{
    const QRect body = BodyRect();
    const qreal l = body.left();
    const qreal t = body.top();
    const qreal r = body.left() + body.width();
    const qreal b = body.top() + body.height();
    const QPolygonF pointer = Pointer();
    constexpr qreal d = 2; // corner diameter

    QPainterPath path;
    path.moveTo(l, t + d / 2);
    path.arcTo(QRectF(l, t, d, d), 180, -90);
    if (m_direction != pdBottom) {
        path.lineTo(pointer[0]);
        path.lineTo(pointer[1]);
        path.lineTo(pointer[2]);
    }
    path.arcTo(QRectF(r - d, t, d, d), 90, -90);
    path.arcTo(QRectF(r - d, b - d, d, d), 0, -90);
    if (m_direction == pdBottom) {
        path.lineTo(pointer[2]);
        path.lineTo(pointer[1]);
        path.lineTo(pointer[0]);
    }
    path.arcTo(QRectF(l, b - d, d, d), 270, -90);
    path.closeSubpath();
    return path;
}

void TDrawFrame::Draw(QPainter& painter) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QPainterPath path = Path();
    painter.strokePath(path, QPen(m_borderColor, 2));
    painter.fillPath(path, m_fillColor);
    painter.restore();
}
