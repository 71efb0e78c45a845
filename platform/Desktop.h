#pragma once

#include "platform/QvPlatformGlobal.h"

namespace platform {

// Whether windows with per-pixel alpha show as translucent. On X11 that takes a compositing
// manager; without one a translucent window shows its transparent parts black.
QVPLATFORM_EXPORT bool TranslucentWindowsSupported();

} // namespace platform
