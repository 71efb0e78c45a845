#pragma once

#include <QFont>
#include <QStyledItemDelegate>

#include <optional>

// The cells of the company grids: white rows at even positions, light grey at odd ones, the
// selection over them, the text in the cell font, no focus frame. The special columns' delegates
// paint on this ground.
class TCompanyCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit TCompanyCellDelegate(QObject* parent = nullptr);

    // The font of the cell texts; none keeps the grid's own.
    void SetCellFont(const std::optional<QFont>& Font) { m_cellFont = Font; }
    const std::optional<QFont>& CellFont() const { return m_cellFont; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The row colour of a grid row, before any selection.
    static QColor RowColor(int Row);
    static QColor SelectionColor();

protected:
    // Background and selection of the cell.
    void PaintGround(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    // The cell's display text within Rect, in the cell font.
    void PaintText(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                   const QRect& Rect) const;

private:
    std::optional<QFont> m_cellFont;
};
