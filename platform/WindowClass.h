#pragma once

#include "platform/QvPlatformGlobal.h"

#include <QString>

namespace platform {

constexpr UINT CS_GLOBALCLASS = 0x4000;

// Class record of the window-class registry. lpfnWndProc is an opaque address: the host's service
// library publishes its entry table there.
struct WNDCLASSA
{
    UINT style = 0;
    void* lpfnWndProc = nullptr;
    HINSTANCE hInstance = nullptr;
    QString lpszClassName;
};

// False when a class of that name is already registered for the instance (or globally).
QVPLATFORM_EXPORT bool RegisterClass(const WNDCLASSA& wc);
QVPLATFORM_EXPORT bool UnregisterClass(const QString& className, HINSTANCE instance);
// Finds a class registered for the instance, or registered application-global (CS_GLOBALCLASS).
QVPLATFORM_EXPORT bool GetClassInfo(HINSTANCE instance, const QString& className, WNDCLASSA* wc);

} // namespace platform
