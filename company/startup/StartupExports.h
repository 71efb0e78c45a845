#pragma once

#include "shell/ModuleExports.h"

// The start-up entry points of the company side.
//
// Params of both exports is the address of the caller's variable that holds the address of its
// zero-terminated ANSI (GBK) parameter text. The export writes the updated text back into that
// same buffer: the caller leaves room for its text, the terminating zero and the bytes the result
// items can add (ShowInitSubApp_CM_ResultRoom or ShowCompMgr_TL_ResultRoom). The export never
// writes more: an updated text that would not fit is not written back (and the error trace says
// so). A null Params, or a null text, gets nothing written.

// ";ExecuteRet=False;returncode=1": the most ShowInitSubApp_CM adds to a text.
inline constexpr int ShowInitSubApp_CM_ResultRoom = 30;
// ";ChannelCanVisible=1".
inline constexpr int ShowCompMgr_TL_ResultRoom = 20;

// Starts the company side: the switch tool when it is due, else the host's company flow through
// the module's registered views, or the module's own log-in road when the host has no company
// manager. "ExecuteRet" becomes "True" or "False", and "returncode" "1" on failure. With the special
// mode or the new style the work is skipped (and reported a success) unless "ExecuteType" is "1";
// a failed host flow still counts as a success when both the special mode and the new style are
// on: that host mode goes on without the module's flow.
QV_MODULE_EXPORT void QV_STDCALL ShowInitSubApp_CM(quintptr Reserved1, quintptr Reserved2, char** Params);
// "ChannelCanVisible" becomes "1" when the host shows its channel entry, else "0".
QV_MODULE_EXPORT void QV_STDCALL ShowCompMgr_TL(quintptr Reserved1, quintptr Reserved2, char** Params);

// The 2.1 upgrade-switch tool KvShiftUpdate.exe of the host's application folder, when its settings
// file KvShift.ini is in the configuration folder and its record KvShiftUpdate/ShiftTool.cfg does
// not say it has finished: started with the settings' argument (no shell). True when it started.
bool RunShiftTool();

// The mode callback the host calls during its company flow: posts the start state (4 for a normal
// multi-company start through channel "93" that is no external call, else 2) to the host.
void QV_STDCALL SubAppModeCallback(quint32 Arg);
