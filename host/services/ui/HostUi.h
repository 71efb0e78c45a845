#pragma once

#include "host/services/HostServicesGlobal.h"

#include <QMessageBox>
#include <QString>

#include <functional>
#include <memory>

class QWidget;

// What the host's interactive services share. Only the translation is for others (qvhost, tests).
namespace hostui {

// Runs fn in the GUI thread and waits for it; a box or dialog must never open in a worker.
void runInGuiThread(const std::function<void()>& fn);
// The window a host box belongs to: the active window, or none.
QWidget* dialogParent();
// False without a real screen (offscreen or minimal platform), where a modal box would wait forever,
// unless a script answers the windows.
bool canShowWindows();
void setScriptAnswersWindows(bool on);

// Where Qt's own Chinese texts are looked for (the distribution's qtbase_zh_CN.qm).
QVSERVICES_EXPORT QString qtTranslationFile();
// Installs Qt's Chinese texts (确定, 取消 ...) for the standard buttons of the host's boxes and
// dialogs, once per process; false when the file is missing or there is no application. GUI thread.
QVSERVICES_EXPORT bool installQtTranslation();
// Characters of a text a host box shows: a longer one (a damaged store's name inside a message)
// would make a box taller than any screen, and its layout would take seconds.
inline constexpr qsizetype MAX_BOX_CHARS = 1000;
// A host message box: Qt's Chinese button texts, a title bar with only its close button, and at
// most MAX_BOX_CHARS of the text.
std::unique_ptr<QMessageBox> messageBox(QMessageBox::Icon icon, const QString& title, const QString& text,
                                        QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton);

} // namespace hostui
