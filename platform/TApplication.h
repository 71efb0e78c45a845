#pragma once

#include "platform/QvPlatformGlobal.h"

class QWidget;

namespace platform {

// The process-wide application object: its window handle is the owner and taskbar entry of the
// forms that take the application as owner.
class QVPLATFORM_EXPORT TApplication
{
public:
    HWND Handle() const;
    void SetHandle(HWND handle);
    // The widget behind Handle, or null; GUI thread only.
    QWidget* OwnerWidget() const;

private:
    HWND handle_ = 0;
};

QVPLATFORM_EXPORT TApplication* Application();
QVPLATFORM_EXPORT void SetApplication(TApplication* application);

} // namespace platform
