#pragma once

#include "platform/QvPlatformGlobal.h"

#include <QString>

namespace platform {

// Whether windows with per-pixel alpha show as translucent. On X11 that takes a compositing
// manager; without one a translucent window shows its transparent parts black.
QVPLATFORM_EXPORT bool TranslucentWindowsSupported();

// Opens a web page in the user's browser; only an http or https address with a host is opened.
// False when the address is refused or the desktop could not open it.
QVPLATFORM_EXPORT bool OpenWebPage(const QString& Address);

} // namespace platform
