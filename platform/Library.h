#pragma once

#include "platform/QvPlatformGlobal.h"

#include <QString>

namespace platform {

// dlopen with every symbol bound at once; null on failure (LastLibraryError tells why).
QVPLATFORM_EXPORT HMODULE LoadLibrary(const QString& fileName);
QVPLATFORM_EXPORT void* GetProcAddress(HMODULE module, const char* name);
QVPLATFORM_EXPORT bool FreeLibrary(HMODULE module);
QVPLATFORM_EXPORT QString LastLibraryError();

// The instance (load base) and absolute file name of the library (or program) holding the
// address; empty when no loaded file holds it.
QVPLATFORM_EXPORT HINSTANCE ModuleInstance(const void* addressInModule);
QVPLATFORM_EXPORT QString ModuleFileName(const void* addressInModule);

} // namespace platform
