#pragma once

#include "QvPlatformGlobal.h"

#include <QString>

#if defined(TESSALIB_LIBRARY)
#define TESSALIB_EXPORT Q_DECL_EXPORT
#else
#define TESSALIB_EXPORT Q_DECL_IMPORT
#endif

// The host framework library: window handles, folders and the skin of the running host.
// The module imports it at load time.

TESSALIB_EXPORT HWND GetAppHandle();
// The host main window; 0 when there is none.
TESSALIB_EXPORT HWND GetMainFrameHandle();
// The host application folder, ending with "/".
TESSALIB_EXPORT QString GetAppPath();

// The host side: what the host program tells the library about itself.
namespace tessalib {
TESSALIB_EXPORT void SetAppHandle(HWND handle);
TESSALIB_EXPORT void SetMainFrameHandle(HWND handle);
TESSALIB_EXPORT void SetAppPath(const QString& path);
} // namespace tessalib
