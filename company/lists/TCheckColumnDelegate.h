#pragma once

#include "company/lists/TCompanyCellDelegate.h"

#include <QPixmap>

// The "序号" column of the company grids, which also holds each row's check box. The mark shows
// the row's selection: a checked row is a selected one.
class TCheckColumnDelegate : public TCompanyCellDelegate
{
    Q_OBJECT

public:
    static constexpr int BoxSize = 16;

    explicit TCheckColumnDelegate(QObject* parent = nullptr);

    // Where the check box of a cell lies.
    static QRect CheckRect(const QRect& Cell);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    QPixmap m_unchecked;
    QPixmap m_checked;
};
