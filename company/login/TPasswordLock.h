#pragma once

#include <QDateTime>
#include <QString>

// Wrong answers counted towards a lock of LockSeconds after MaxTries of them. Every change is
// written to the user configuration (section "PassWordWait") as it happens, so that closing the
// form, killing the process or setting the clock back gives no new tries and no shorter lock. The
// password log-in and the password reset's identity check each keep one under keys of their own.
// No widgets: a form ticks it once a second while it is locked. Never throws: a configuration
// that cannot be read or written is logged, and the lock goes on in memory.
class TPasswordLock
{
public:
    static constexpr int LockSeconds = 300;
    static constexpr int MaxTries = 5;

    struct TKeys
    {
        QString wait; // seconds of lock left at the time below
        QString time; // when wait was written; whole seconds
        QString count; // wrong answers since the last right one or the last lock
    };

    // "LoginWaitSecond", "LastWrongTime" and "LoginWrongCount".
    static TPasswordLock ForLogin();
    // "ResetWaitSecond", "ResetLastWrongTime" and "ResetWrongCount".
    static TPasswordLock ForReset();
    // The module's one lock of the local log-in password (keys of ForLogin), shared by every form
    // that asks for that password, so that no form starts a count or a countdown of its own.
    static TPasswordLock& LoginLock();

    explicit TPasswordLock(TKeys Keys);

    // The stored state as of now. A stored time in the future (the clock was set back) counts as
    // now; a lock that ran out meanwhile gives the tries back.
    void Load();
    bool IsLocked() const { return m_locked; }
    // Seconds left of a running lock; LockSeconds while unlocked.
    int RemainingSeconds() const { return m_remaining; }
    int TriesLeft() const { return m_locked ? 0 : MaxTries - m_wrong; }
    // A wrong answer, stored at once; true when it started the lock.
    bool WrongTry();
    // A right answer: the count starts again.
    void RightTry();
    // One second of a running lock; true when the lock ended with it.
    bool Tick();
    // A running lock's remaining seconds as of now (when the form closes). A countdown that fell
    // behind the clock (a suspended process) is kept; it never shortens the stored lock.
    void Store();

    // Stored seconds: a whole decimal number; anything else reads as 0 with ok false.
    static qint64 ParseWaitSeconds(const QString& Text, bool* ok = nullptr);
    // Seconds of a stored lock still to run at Now. The seconds since LastWrong are rounded down
    // and a LastWrong after Now counts as Now, so neither rounding nor a clock set back shortens
    // the lock. Wait above LockSeconds counts as LockSeconds: the form never writes more. 1 or
    // more means locked.
    static qint64 ResumedLockSeconds(qint64 Wait, const QDateTime& LastWrong, const QDateTime& Now);
    // The stored time of a moment: the next whole second unless it is one already, so that the
    // lock it anchors ends no earlier.
    static QDateTime WholeSecondUp(const QDateTime& Moment);

private:
    QString Read(const QString& Key, const QString& Default) const;
    void Write(const QString& Key, const QString& Value) const;
    int StoredCount() const;

    TKeys m_keys;
    bool m_locked = false;
    int m_remaining = LockSeconds;
    int m_wrong = 0;
    QDateTime m_end; // of a running lock, by the clock; whole seconds
};
