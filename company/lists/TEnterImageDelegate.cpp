#include "company/lists/TEnterImageDelegate.h"

#include <QPainter>

TEnterImageDelegate::TEnterImageDelegate(QObject* parent)
    : TCompanyCellDelegate(parent)
{
}

QRect TEnterImageDelegate::ImageRect(const QRect& Cell) const
{
    const QSize size = m_image.deviceIndependentSize().toSize();
    return QRect(Cell.left() + (Cell.width() - size.width()) / 2, Cell.top() + (Cell.height() - size.height()) / 2,
                 size.width(), size.height());
}

void TEnterImageDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    PaintGround(painter, option, index);
    if (!m_image.isNull())
        painter->drawPixmap(ImageRect(option.rect), m_image);
}
