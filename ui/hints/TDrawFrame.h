#pragma once

#include <QColor>
#include <QPainterPath>
#include <QPolygonF>
#include <QRect>

class QPainter;

// Draws the balloon of a hint: a body with rounded corners and a pointer on its top or bottom
// edge, anti-aliased, outlined 2 pixels wide and filled over the inner half of the outline.
class TDrawFrame
{
public:
    enum TPointerDirection
    {
        pdTop = 0, // balloon below the point, pointer up
        pdBottom = 3, // balloon above the point, pointer down
    };
    static constexpr int PointerBase = 16;
    static constexpr int PointerHeight = 9;

    QRect bounds() const { return m_bounds; }
    void setBounds(const QRect& value) { m_bounds = value; }
    int direction() const { return m_direction; }
    void setDirection(int value) { m_direction = value; }
    QColor borderColor() const { return m_borderColor; }
    void setBorderColor(const QColor& value) { m_borderColor = value; }
    QColor fillColor() const { return m_fillColor; }
    void setFillColor(const QColor& value) { m_fillColor = value; }

    // The body as left, top, right and bottom edges (right and bottom exclusive).
    QRect BodyRect() const;
    // The pointer's base corners and apex.
    QPolygonF Pointer() const;
    // The outline, clockwise from the top-left corner.
    QPainterPath Path() const;
    void Draw(QPainter& painter) const;

private:
    QRect m_bounds;
    int m_direction = pdTop;
    QColor m_borderColor = Qt::black;
    QColor m_fillColor = Qt::white;
};
