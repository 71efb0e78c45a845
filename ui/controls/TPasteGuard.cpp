#include "ui/controls/TPasteGuard.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>

namespace {

const char* const kGuardName = "PasteGuard";

bool IsPasteKey(const QKeyEvent* key)
{
    return key->matches(QKeySequence::Paste) || key->key() == Qt::Key_Paste;
}

} // namespace

bool TPasteGuard::IsPasteAction(const QAction* Action)
{
    // Newer Qt names its standard actions; older ones are known by the caption, translated as
    // QLineEdit translates it, before the shortcut that may follow a tab.
    if (Action->objectName() == QLatin1String("edit-paste"))
        return true;
    const QString caption = Action->text().section(QLatin1Char('\t'), 0, 0);
    return !caption.isEmpty() && caption == QCoreApplication::translate("QLineEdit", "&Paste");
}

TPasteGuard::TPasteGuard(QLineEdit* Edit)
    : QObject(Edit)
{
    setObjectName(QString::fromLatin1(kGuardName));
}

void TPasteGuard::Install(QLineEdit* Edit)
{
    if (!Edit || Edit->findChild<TPasteGuard*>(QString::fromLatin1(kGuardName), Qt::FindDirectChildrenOnly))
        return;
    Edit->setAcceptDrops(false);
    Edit->installEventFilter(new TPasteGuard(Edit));
}

void TPasteGuard::ShowMenu(QLineEdit* Edit, const QPoint& GlobalPos)
{
    QMenu* menu = Edit->createStandardContextMenu();
    if (!menu)
        return;
    // The paste entry goes, the others stay.
    for (QAction* action : menu->actions()) {
        if (IsPasteAction(action)) {
            menu->removeAction(action);
            delete action;
        }
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(GlobalPos);
}

bool TPasteGuard::eventFilter(QObject* watched, QEvent* event)
{
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (!edit)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress:
        if (IsPasteKey(static_cast<QKeyEvent*>(event))) {
            event->accept();
            return true;
        }
        break;
    case QEvent::ContextMenu:
        ShowMenu(edit, static_cast<QContextMenuEvent*>(event)->globalPos());
        event->accept();
        return true;
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        event->ignore();
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        // The middle click pastes the X11 selection.
        if (static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton) {
            event->accept();
            return true;
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
