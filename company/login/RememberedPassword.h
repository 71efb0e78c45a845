#pragma once

#include <QString>

class ICZYManager;

namespace kprxlogin {

// The local password "记住密码" keeps, decoded by the host; empty unless it is remembered and the
// log-in password is on (only then is it decoded). The caller wipes the copy after use.
QString RememberedPassword(ICZYManager& Czy, bool Remembered);

} // namespace kprxlogin
