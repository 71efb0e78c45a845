#include "company/login/RememberedPassword.h"

#include "shell/HostAccess.h"
#include "shell/intf/HostIntf.h"

namespace kprxlogin {

QString RememberedPassword(ICZYManager& Czy, bool Remembered)
{
    if (!Remembered || !Czy.IsLoginPasswordEnabled())
        return {};
    const auto platform = GetPlatformManager();
    return platform ? platform->DecodeSavedPassword(Czy.GetSavedPassword()) : QString();
}

} // namespace kprxlogin
