#pragma once

#include <functional>

class QWidget;

// What the host's interactive services share. Not exported: only the service library uses it.
namespace hostui {

// Runs fn in the GUI thread and waits for it; a box or dialog must never open in a worker.
void runInGuiThread(const std::function<void()>& fn);
// The window a host box belongs to: the active window, or none.
QWidget* dialogParent();
// False without a real screen (offscreen or minimal platform), where a modal box would wait forever,
// unless a script answers the windows.
bool canShowWindows();
void setScriptAnswersWindows(bool on);

} // namespace hostui
