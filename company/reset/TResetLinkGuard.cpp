#include "company/reset/TResetLinkGuard.h"

#include "company/login/TPasswordLock.h"

#include <QTimer>
#include <QWidget>

TResetLinkGuard::TResetLinkGuard(QWidget* Link)
    : QObject(Link)
    , m_link(Link)
    , m_cursor(Link->cursor())
    , tmrResetLock(new QTimer(this))
{
    setObjectName(QStringLiteral("ResetLinkGuard"));
    tmrResetLock->setObjectName(QStringLiteral("tmrResetLock"));
    tmrResetLock->setInterval(1000);
    connect(tmrResetLock, &QTimer::timeout, this, &TResetLinkGuard::Refresh);
}

void TResetLinkGuard::Refresh()
{
    TPasswordLock lock = TPasswordLock::ForReset();
    lock.Load();
    const bool locked = lock.IsLocked();
    if (locked)
        tmrResetLock->start();
    else
        tmrResetLock->stop();
    if (!m_link)
        return;
    m_link->setEnabled(!locked);
    m_link->setCursor(locked ? QCursor(Qt::ArrowCursor) : m_cursor);
}
