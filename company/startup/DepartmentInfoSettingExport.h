#pragma once

#include "shell/ModuleExports.h"

// The department settings form without a company: the module's one instance, centred on the
// screen and left hidden. Only the first argument, the host's application window, is read; the
// host main window gets copy-data code 1316 first.
QV_MODULE_EXPORT void QV_STDCALL DepartmentInfoSetting(quintptr AppHandle, quintptr Arg2, quintptr Arg3);
