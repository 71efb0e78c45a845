#pragma once

#include <QDateTime>
#include <QString>

// The lock-out arithmetic of the password log-in form, without widgets.
namespace kprxlogin {

// Length of a lock, and wrong passwords allowed before one.
inline constexpr int LockSeconds = 300;
inline constexpr int MaxTries = 5;

// Stored "LoginWaitSecond": a whole decimal number; anything else reads as 0 with ok false.
qint64 ParseWaitSeconds(const QString& Text, bool* ok = nullptr);

// Seconds of a stored lock still to run when the form opens at Now. A clock set back before
// LastWrong unlocks (kept). Never more than LockSeconds: a larger stored value was not written
// by the form and must not lock the log-in out for longer. 1 or more means locked.
qint64 ResumedLockSeconds(qint64 Wait, const QDateTime& LastWrong, const QDateTime& Now);

// "4分59秒后重新登录" for 299.
QString LockCaption(int Remaining);
// "密码错误！您还有N次机会。"
QString WrongPasswordMessage(int TriesLeft);
QString LockedMessage();

} // namespace kprxlogin
