#pragma once

#include <QDateTime>
#include <QString>

// Wrong answers counted towards a lock of LockSeconds after MaxTries of them. Every change is
// written to the user configuration (section "PassWordWait") as it happens, and only then, so that
// closing the form, killing the process or setting the clock gives no new tries and no shorter
// lock. The password log-in and the password reset's identity check each keep one under keys of
// their own. No widgets: a form ticks it once a second while it is locked. Never throws: a
// configuration that cannot be read or written is logged, and the lock goes on in memory.
//
// A lock runs out only once its whole time has really passed. Within one boot of the machine that
// time is counted on the boot clock, which setting the wall clock does not move; the wall clock
// counts only across a reboot, and a stored time still to come then counts as no time passed.
class TPasswordLock
{
public:
    static constexpr int LockSeconds = 300;
    static constexpr int MaxTries = 5;

    struct TKeys
    {
        QString wait; // seconds of lock left at the moment below
        QString time; // that moment by the wall clock; whole seconds
        QString count; // wrong answers since the last right one or the last lock
        QString bootId; // the boot of that moment
        QString bootTime; // that moment by the boot clock, in milliseconds
    };

    // "LoginWaitSecond", "LastWrongTime", "LoginWrongCount", "LoginBootId" and "LoginBootTime".
    static TPasswordLock ForLogin();
    // "ResetWaitSecond", "ResetLastWrongTime", "ResetWrongCount", "ResetBootId", "ResetBootTime".
    static TPasswordLock ForReset();
    // The module's one lock of the local log-in password (keys of ForLogin), shared by every form
    // that asks for that password, so that no form starts a count or a countdown of its own.
    static TPasswordLock& LoginLock();

    explicit TPasswordLock(TKeys Keys);

    // The stored state as of now. A lock that ran out meanwhile gives the tries back; stored
    // seconds that are no whole number read as a whole lock from now.
    void Load();
    bool IsLocked() const { return m_locked; }
    // Seconds left of a running lock, rounded up; LockSeconds while unlocked.
    int RemainingSeconds() const { return m_remaining; }
    int TriesLeft() const { return m_locked ? 0 : MaxTries - m_wrong; }
    // A wrong answer, stored at once; true when it started the lock.
    bool WrongTry();
    // A right answer: the count starts again.
    void RightTry();
    // The seconds left by the clock, once a second while locked; true when the lock ended. Ticks
    // alone never end a lock.
    bool Tick();

    // Stored seconds: a whole decimal number; anything else reads as 0 with ok false.
    static qint64 ParseWaitSeconds(const QString& Text, bool* ok = nullptr);
    // Seconds of a stored lock still to run at Now by the wall clock, across a reboot. The seconds
    // since LastWrong are rounded down and a LastWrong after Now counts as Now, so neither rounding
    // nor a clock set back shortens the lock. Wait above LockSeconds counts as LockSeconds: the
    // module never writes more. 1 or more means locked.
    static qint64 ResumedLockSeconds(qint64 Wait, const QDateTime& LastWrong, const QDateTime& Now);
    // The stored time of a moment: the next whole second unless it is one already, so that the
    // lock it anchors ends no earlier.
    static QDateTime WholeSecondUp(const QDateTime& Moment);

private:
    QString Read(const QString& Key, const QString& Default) const;
    void Write(const QString& Key, const QString& Value) const;
    int StoredCount() const;
    // A whole lock from now, stored.
    void StartLock();
    // The boot-clock moment of the stored lock when it was stored in this boot (an unreadable one
    // becomes now); -1 when it was stored in another boot or none is known.
    qint64 StoredBootTime(const QString& BootId, qint64 BootNow) const;
    // A lock stored before a reboot, re-anchored on this boot: true while it still runs.
    bool ResumeAcrossReboot(qint64 Wait, const QDateTime& Now, const QString& BootId, qint64 BootNow);
    void Unlocked();

    TKeys m_keys;
    bool m_locked = false;
    int m_remaining = LockSeconds;
    int m_wrong = 0;
    qint64 m_endBootMs = 0; // of a running lock, on the boot clock
};
