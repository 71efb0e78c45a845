#pragma once

#include "platform/QvPlatformGlobal.h"

#include <QString>

namespace platform {

// Whether windows with per-pixel alpha show as translucent. On X11 that takes a compositing
// manager; without one a translucent window shows its transparent parts black.
QVPLATFORM_EXPORT bool TranslucentWindowsSupported();

// An http or https address with a host: the only kind OpenWebPage opens.
QVPLATFORM_EXPORT bool IsWebAddress(const QString& Address);
// Opens a web page in the user's browser. False when the address is refused or the desktop could
// not open it (no browser installed).
QVPLATFORM_EXPORT bool OpenWebPage(const QString& Address);

} // namespace platform
