#pragma once

#include <functional>

// Who is told when the operator's local log-in password is accepted (the password log-in form, or
// the local page of the log-in viewer): the company manager, for which that password then stands in
// for the checks before a company is entered. One listener at a time; an account or QR-code log-in
// tells nobody.
namespace kprxlogin {

// Listener replaces the one there was; Owner names who set it.
void SetLocalPasswordListener(const void* Owner, std::function<void()> Listener);
// Removes the listener, if Owner set it.
void ClearLocalPasswordListener(const void* Owner);
void LocalPasswordAccepted();

} // namespace kprxlogin
