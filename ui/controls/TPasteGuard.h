#pragma once

#include <QObject>

class QAction;
class QLineEdit;

// Refuses paste into a line edit, by the paste keys, the context menu, a drop or the X11
// selection's middle click, and leaves the clipboard alone. For password fields: what the user
// copied elsewhere stays theirs, and no password arrives from it.
class TPasteGuard : public QObject
{
    Q_OBJECT

public:
    // The guard is owned by Edit; installing it twice changes nothing.
    static void Install(QLineEdit* Edit);
    // The paste entry of a line edit's standard context menu.
    static bool IsPasteAction(const QAction* Action);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit TPasteGuard(QLineEdit* Edit);
    void ShowMenu(QLineEdit* Edit, const QPoint& GlobalPos);
};
