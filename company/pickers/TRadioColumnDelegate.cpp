#include "company/pickers/TRadioColumnDelegate.h"

#include "ui/draw/ResourcePixmap.h"

#include <QMouseEvent>
#include <QPainter>

namespace {
// The normal frame of a glyph strip of 18 x 18 frames, less its outer pixel.
QPixmap normalFrame(const char* path)
{
    return qmrt::ResourcePixmap(path).copy(1, 1, TRadioColumnDelegate::GlyphSize, TRadioColumnDelegate::GlyphSize);
}
} // namespace

TRadioColumnDelegate::TRadioColumnDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
    , m_unchecked(normalFrame(":/ui/images/SinSelect1.png"))
    , m_checked(normalFrame(":/ui/images/SinSelect2.png"))
{
}

QRect TRadioColumnDelegate::RadioRect(const QRect& Cell)
{
    return QRect(Cell.left() + (Cell.width() - GlyphSize) / 2, Cell.top() + (Cell.height() - GlyphSize) / 2, GlyphSize,
                 GlyphSize);
}

void TRadioColumnDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const bool checked = index.data(Qt::CheckStateRole).value<Qt::CheckState>() == Qt::Checked;
    painter->drawPixmap(RadioRect(option.rect), checked ? m_checked : m_unchecked);
}

bool TRadioColumnDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                       const QModelIndex& index)
{
    if (event->type() != QEvent::MouseButtonRelease && event->type() != QEvent::MouseButtonPress
        && event->type() != QEvent::MouseButtonDblClick)
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton || !option.rect.contains(mouse->position().toPoint()))
        return false;
    if (event->type() == QEvent::MouseButtonRelease)
        model->setData(index, Qt::Checked, Qt::CheckStateRole);
    return true;
}
