#pragma once

#include "platform/QvPlatformGlobal.h"

#include <QString>

#include <stop_token>

namespace platform {

constexpr UINT WM_USER = 0x0400;
constexpr UINT WM_COPYDATA = 0x004A;

// Messages between the host main window, the module's dialogs and their helpers.
constexpr UINT WM_RUNINMAINTHREAD = 1366; // wParam: routine, lParam: its argument
constexpr UINT WM_HOSTHELP = 0x510;       // F1 pressed in a dialog
constexpr UINT WM_APPLYSKIN = 0x517;      // host to dialog: apply the current skin again
constexpr UINT WM_HOSTSTATE = 0x5451;     // start-up state code in lParam
constexpr UINT WM_QRCODESTATE = 0x501;    // QR-code query to the log-in viewer
constexpr UINT WM_LOGINVIEWER = 0x502;    // the log-in viewer to itself
constexpr UINT WM_BUBBLESHOW = 0x8001;    // error bubble
constexpr UINT WM_BUBBLEMOVE = 0x8002;    // error bubble position watcher
constexpr UINT WM_NEWCOMPANY = 0x8202;    // base-info step frame to the registration wizard

// Copy-data record of WM_COPYDATA; lpData stays valid only while SendMessage runs.
struct COPYDATASTRUCT
{
    quintptr dwData = 0;
    quint32 cbData = 0;
    const void* lpData = nullptr;
};

// The first window of the class (any class when empty) whose title matches (any title when null).
QVPLATFORM_EXPORT HWND FindWindow(const QString& className, const QString& title = QString());
QVPLATFORM_EXPORT bool IsWindow(HWND window);
QVPLATFORM_EXPORT QString GetClassName(HWND window);
QVPLATFORM_EXPORT QString GetWindowText(HWND window);

// Synchronous: runs the window's handler in its thread; a caller in another thread blocks until
// the handler has run there. 0 for an unknown or closed window, also when the window goes away
// while the caller waits.
QVPLATFORM_EXPORT LRESULT SendMessage(HWND window, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);
// The same for a sender that may be stopped while it waits: once stop is requested the send
// returns 0 and its message is never handled, unless the handler has already begun.
QVPLATFORM_EXPORT LRESULT SendMessage(HWND window, UINT msg, WPARAM wParam, LPARAM lParam, std::stop_token stop);
// Queued to the window's thread; false for an unknown window.
QVPLATFORM_EXPORT bool PostMessage(HWND window, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);

} // namespace platform
