#pragma once

#include "shell/ModuleExports.h"

// The host's second way to the company view: its multi-company selector shows the view (the one
// the module registered), and the host switches to the company chosen there. AppHandle, when not
// 0, becomes the module's application window; the other two arguments are not read.
QV_MODULE_EXPORT void QV_STDCALL ShowCompMgr_CM(quintptr AppHandle, quintptr Arg2, quintptr Arg3);
