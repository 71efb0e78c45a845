#pragma once

#include "shell/ModuleExports.h"

// Shows the module's one tax-officer dialog modally, centred on the screen, whatever officer data
// exist; true when it ended with a save. The three arguments are not used.
QV_MODULE_EXPORT bool QV_STDCALL ShowCZYDataCollect_FunCode(quintptr Arg1, quintptr Arg2, quintptr Arg3);
