#pragma once

#include <QCursor>
#include <QObject>
#include <QPointer>

class QTimer;
class QWidget;

// Keeps a link to the password reset disabled while the reset is locked (too many wrong answers
// to its identity check), and enables it again once the stored lock has run out by the clock,
// looked at every second. Owned by the link.
class TResetLinkGuard : public QObject
{
    Q_OBJECT

public:
    explicit TResetLinkGuard(QWidget* Link);

    // Reads the reset lock again, as after a reset dialog has closed.
    void Refresh();

private:
    QPointer<QWidget> m_link;
    QCursor m_cursor;
    QTimer* tmrResetLock;
};
