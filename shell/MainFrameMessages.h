#pragma once

#include "platform/QvPlatformGlobal.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class IErrorInfo;

// Messages to the host main window and small functions around the host.

// The framework library's main-window handle, else the first window of class "Tfrm_MainFrame";
// 0 when there is none.
HWND HostMainWindow();

// SendMessage(main window, Msg, 0, 0); nothing without a main window.
void SendMainFrameMessage(UINT Msg);
// The SendMessage result; -1 without a main window.
LRESULT SendMainFrameMessage(UINT Msg, WPARAM WParam, LPARAM LParam);

// The routine message 1366 runs in the host's GUI thread.
using TMainThreadProc = LRESULT(QV_STDCALL*)(LPARAM Arg);
// Runs Proc(Arg) in the host's GUI thread and waits for it; the routine's result, or nothing when
// there is no main window to run it.
std::optional<LRESULT> RunInMainThread(TMainThreadProc Proc, LPARAM Arg);
// The same for a callable; false when it could not be run.
bool RunInMainThread(const std::function<void()>& Routine);

// The text (ANSI) with a caller's code, as WM_COPYDATA; nothing without a main window.
void SendMainFrameCopyData(quintptr Code, const QString& Text);
// Posts 0x5451 with the state code to the host's environment window; nothing when it has none.
void NotifyHostState(int Code);

// Kind 2: the message names a result file that the host's file viewer shows, then the file is
// deleted if it lies in the host's work or temporary folder. Any other kind: the message is shown.
void ShowResultObject(const QString& Title, const std::shared_ptr<IErrorInfo>& Info, const QString& Button);

// "－请选择－", followed by a line break and List unless List is blank.
QString SelectPromptLine(const QString& List);

// The module's own file name.
QString GetModulePath();
// The sub-application of the module's file, else the host's current one.
QString GetModuleSubAppCode();
QString GetModuleSubAppPath();
const void* GetModuleSubAppInfo();
int GetModuleSubAppValue();
