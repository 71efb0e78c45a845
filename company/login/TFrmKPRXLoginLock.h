#pragma once

#include <QString>

// The texts of the password lock, shared by the log-in forms that count wrong passwords.
namespace kprxlogin {

// "4分59秒后重新登录" for 299.
QString LockCaption(int Remaining);
// "密码错误！您还有N次机会。"
QString WrongPasswordMessage(int TriesLeft);
QString LockedMessage();

} // namespace kprxlogin
