#include "company/lists/TRemarkDelegate.h"

#include "company/lists/TCompanyGridModel.h"
#include "company/lists/TGbkLengthValidator.h"

#include "ui/controls/TYRNEdit.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>

TRemarkDelegate::TRemarkDelegate(QObject* parent)
    : TCompanyCellDelegate(parent)
{
}

QWidget* TRemarkDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                       const QModelIndex& index) const
{
    Q_UNUSED(option)
    if (index.column() != TCompanyGridModel::colRemark)
        return nullptr;
    auto* edit = new TYRNEdit(parent);
    edit->setObjectName(QStringLiteral("edtRemark"));
    edit->setSideLines(TYRNEdit::TSideLines());
    // Enter ends the edit here, it does not move on.
    edit->setTabOnEnter(false);
    edit->setValidator(new TGbkLengthValidator(MaxRemarkBytes, edit));
    if (const auto& font = CellFont())
        edit->setFont(*font);
    return edit;
}

void TRemarkDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (auto* edit = qobject_cast<QLineEdit*>(editor))
        edit->setText(index.data(Qt::EditRole).toString());
}

void TRemarkDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (auto* edit = qobject_cast<QLineEdit*>(editor))
        model->setData(index, edit->text(), Qt::EditRole);
}

void TRemarkDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                           const QModelIndex& index) const
{
    Q_UNUSED(index)
    const QRect cell = option.rect;
    editor->setGeometry(cell.left(), cell.top() + EditorDrop, std::min(EditorWidth, cell.width()),
                        std::max(0, cell.height() - 2 * EditorDrop));
}

bool TRemarkDelegate::eventFilter(QObject* watched, QEvent* event)
{
    auto* editor = qobject_cast<QWidget*>(watched);
    if (editor && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool bare = !(key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
        const bool upDown = key->key() == Qt::Key_Up || key->key() == Qt::Key_Down;
        if (upDown && !bare) {
            // They stay with the edit box: one it leaves unused would go on to the grid, which
            // would move to another row and end the edit.
            static_cast<QObject*>(editor)->event(event);
            key->accept();
            return true;
        }
        if (upDown) {
            // The grid moves to the next row once the edit has ended.
            QPointer<QAbstractItemView> view = qobject_cast<QAbstractItemView*>(
                editor->parentWidget() ? editor->parentWidget()->parentWidget() : nullptr);
            const int which = key->key();
            emit commitData(editor);
            emit closeEditor(editor, QAbstractItemDelegate::NoHint);
            if (view)
                QCoreApplication::postEvent(view, new QKeyEvent(QEvent::KeyPress, which, Qt::NoModifier));
            return true;
        }
    }
    return TCompanyCellDelegate::eventFilter(watched, event);
}
