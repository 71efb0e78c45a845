#include "company/lists/TCheckColumnDelegate.h"

#include "ui/draw/ResourcePixmap.h"

#include <QPainter>

namespace {
constexpr int BoxMargin = 4;

// The normal frame of a glyph strip of 18 x 18 frames, less its outer pixel.
QPixmap normalFrame(const char* path)
{
    return qmrt::ResourcePixmap(path).copy(1, 1, TCheckColumnDelegate::BoxSize, TCheckColumnDelegate::BoxSize);
}
} // namespace

TCheckColumnDelegate::TCheckColumnDelegate(QObject* parent)
    : TCompanyCellDelegate(parent)
    , m_unchecked(normalFrame(":/ui/images/MulSelect1.png"))
    , m_checked(normalFrame(":/ui/images/MulSelect2.png"))
{
}

QRect TCheckColumnDelegate::CheckRect(const QRect& Cell)
{
    return QRect(Cell.left() + BoxMargin, Cell.top() + (Cell.height() - BoxSize) / 2, BoxSize, BoxSize);
}

void TCheckColumnDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    PaintGround(painter, option, index);
    const QRect box = CheckRect(option.rect);
    painter->drawPixmap(box, (option.state & QStyle::State_Selected) ? m_checked : m_unchecked);
    PaintText(painter, option, index, option.rect.adjusted(box.right() - option.rect.left(), 0, 0, 0));
}
