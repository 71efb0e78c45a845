#include "company/lists/TCompanyCellDelegate.h"

#include "shell/intf/ExchangeLimits.h"
#include "ui/draw/VclColor.h"

#include <QPainter>

namespace {
constexpr vcl::TColor OddRowColor = 15921906;
constexpr int TextMargin = 4;
// A cell shows one line, so no more of a text than this can show in it; measuring all of a stored
// text of millions of characters would take long at every paint and overflow the font's widths.
constexpr qsizetype MaxMeasuredChars = 1024;

// The text as one line: its start, line breaks and other controls as blanks, a cut one ended by
// the ellipsis.
QString oneLine(const QString& text)
{
    QString line = exchangelimits::ShownText(text, MaxMeasuredChars, QStringLiteral("…"));
    for (QChar& c : line) {
        if (c.category() == QChar::Other_Control)
            c = u' ';
    }
    return line;
}
} // namespace

TCompanyCellDelegate::TCompanyCellDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

QColor TCompanyCellDelegate::RowColor(int Row)
{
    return Row % 2 == 0 ? QColor(Qt::white) : vcl::toQColor(OddRowColor);
}

QColor TCompanyCellDelegate::SelectionColor()
{
    return QColor(0xCC, 0xE8, 0xFF);
}

void TCompanyCellDelegate::PaintGround(QPainter* painter, const QStyleOptionViewItem& option,
                                       const QModelIndex& index) const
{
    painter->fillRect(option.rect, RowColor(index.row()));
    if (option.state & QStyle::State_Selected)
        painter->fillRect(option.rect, SelectionColor());
}

void TCompanyCellDelegate::PaintText(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                                     const QRect& Rect) const
{
    const QString text = index.data(Qt::DisplayRole).toString();
    if (text.isEmpty())
        return;
    const QFont font = m_cellFont.value_or(option.font);
    const auto alignment = index.data(Qt::TextAlignmentRole).value<Qt::Alignment>();
    const QRect area = Rect.adjusted(TextMargin, 0, -TextMargin, 0);
    painter->save();
    painter->setFont(font);
    painter->setPen(option.palette.color(QPalette::Active, QPalette::Text));
    painter->drawText(area, int(alignment ? alignment : Qt::AlignLeft | Qt::AlignVCenter) | Qt::TextSingleLine,
                      QFontMetrics(font).elidedText(oneLine(text), Qt::ElideRight, area.width()));
    painter->restore();
}

void TCompanyCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    PaintGround(painter, option, index);
    PaintText(painter, option, index, option.rect);
}
