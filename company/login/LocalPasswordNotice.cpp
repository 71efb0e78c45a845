#include "company/login/LocalPasswordNotice.h"

namespace kprxlogin {

namespace {

// GUI thread only, as every form that accepts the password and the company manager.
const void* gOwner = nullptr;
std::function<void()> gListener;

} // namespace

void SetLocalPasswordListener(const void* Owner, std::function<void()> Listener)
{
    gOwner = Owner;
    gListener = std::move(Listener);
}

void ClearLocalPasswordListener(const void* Owner)
{
    if (Owner != gOwner)
        return;
    gOwner = nullptr;
    gListener = nullptr;
}

void LocalPasswordAccepted()
{
    if (gListener)
        gListener();
}

} // namespace kprxlogin
