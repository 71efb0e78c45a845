#pragma once

#include "company/lists/TCompanyCellDelegate.h"

#include <QPixmap>

// The "操作" column of the company grids: the enter image centred in the cell. Where it lies is
// worked out from the cell as it is now, so widening the column moves what a click hits with it.
class TEnterImageDelegate : public TCompanyCellDelegate
{
    Q_OBJECT

public:
    explicit TEnterImageDelegate(QObject* parent = nullptr);

    void SetImage(const QPixmap& Image) { m_image = Image; }
    const QPixmap& Image() const { return m_image; }
    // The image's rectangle in a cell: its top-left at the cell's left plus half of what the cell
    // is wider than the image, likewise downwards (halves rounded toward zero).
    QRect ImageRect(const QRect& Cell) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    QPixmap m_image;
};
