#include "host/services/ui/HostUi.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMetaObject>
#include <QThread>
#include <QWidget>

#include <atomic>

namespace hostui {

void runInGuiThread(const std::function<void()>& fn)
{
    auto* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread()) {
        fn();
        return;
    }
    QMetaObject::invokeMethod(app, fn, Qt::BlockingQueuedConnection);
}

QWidget* dialogParent()
{
    return QApplication::activeWindow();
}

namespace {
std::atomic<bool> gScriptAnswers{false};
}

void setScriptAnswersWindows(bool on)
{
    gScriptAnswers = on;
}

bool canShowWindows()
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return false;
    if (gScriptAnswers)
        return true;
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

} // namespace hostui
