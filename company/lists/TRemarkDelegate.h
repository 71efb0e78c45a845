#pragma once

#include "company/lists/TCompanyCellDelegate.h"

// The "备注" column of the company grids and its in-place editor: a borderless edit box, 65 pixels
// wide, 4 pixels below the cell's top, that takes the remark as text and at most 100 bytes of it.
// Enter keeps the edit, Escape drops it; Up and Down keep it and move to the row above or below,
// and with Shift, Ctrl or Alt they stay with the edit box.
class TRemarkDelegate : public TCompanyCellDelegate
{
    Q_OBJECT

public:
    static constexpr int MaxRemarkBytes = 100;
    static constexpr int EditorWidth = 65;
    static constexpr int EditorDrop = 4;

    explicit TRemarkDelegate(QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
