#pragma once

#include <QPixmap>
#include <QStyledItemDelegate>

// The radio buttons of the company picker's first column: a click in the cell checks its row.
class TRadioColumnDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    static constexpr int GlyphSize = 16;

    explicit TRadioColumnDelegate(QObject* parent = nullptr);

    // Where the button of a cell lies.
    static QRect RadioRect(const QRect& Cell);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    QPixmap m_unchecked;
    QPixmap m_checked;
};
