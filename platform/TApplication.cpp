#include "platform/TApplication.h"

#include "platform/TWindowHandle.h"

#include <atomic>

namespace platform {

namespace {
TApplication defaultApplication;
std::atomic<TApplication*> current{&defaultApplication};
} // namespace

HWND TApplication::Handle() const
{
    return handle_;
}

void TApplication::SetHandle(HWND handle)
{
    handle_ = handle;
}

QWidget* TApplication::OwnerWidget() const
{
    return WidgetFromHandle(handle_);
}

TApplication* Application()
{
    return current.load();
}

void SetApplication(TApplication* application)
{
    current.store(application ? application : &defaultApplication);
}

} // namespace platform
