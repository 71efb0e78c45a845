#include "ui/controls/TQmrtFlatScrollBar.h"

#include <QPainter>
#include <QPolygon>
#include <QStyle>
#include <QStyleOptionSlider>

#include <algorithm>

TQmrtFlatScrollBar::TQmrtFlatScrollBar(Qt::Orientation orientation, QWidget* parent)
    : QScrollBar(orientation, parent)
{
}

TQmrtFlatScrollBar::~TQmrtFlatScrollBar() = default;

void TQmrtFlatScrollBar::setArrowColor(const QColor& value)
{
    if (m_arrowColor == value)
        return;
    m_arrowColor = value;
    update();
}

void TQmrtFlatScrollBar::paintEvent(QPaintEvent* event)
{
    QScrollBar::paintEvent(event);
    QStyleOptionSlider option;
    initStyleOption(&option);
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    painter.setBrush(isEnabled() ? m_arrowColor : m_arrowColor.lighter(160));
    const bool vertical = orientation() == Qt::Vertical;
    for (const auto control : {QStyle::SC_ScrollBarSubLine, QStyle::SC_ScrollBarAddLine}) {
        const QRect button = style()->subControlRect(QStyle::CC_ScrollBar, &option, control, this);
        if (button.isEmpty())
            continue;
        const int half = std::max(2, std::min(button.width(), button.height()) / 4);
        const QPoint c = button.center();
        const int dir = control == QStyle::SC_ScrollBarSubLine ? -1 : 1;
        // A triangle pointing away from the track, its tip half a size beyond the centre.
        const QPolygon arrow = vertical
            ? QPolygon({QPoint(c.x() - half, c.y() - dir * half / 2), QPoint(c.x() + half, c.y() - dir * half / 2),
                        QPoint(c.x(), c.y() + dir * (half + 1) / 2)})
            : QPolygon({QPoint(c.x() - dir * half / 2, c.y() - half), QPoint(c.x() - dir * half / 2, c.y() + half),
                        QPoint(c.x() + dir * (half + 1) / 2, c.y())});
        painter.drawPolygon(arrow);
    }
}
