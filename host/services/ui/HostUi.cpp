#include "host/services/ui/HostUi.h"

#include "shell/intf/ExchangeLimits.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QMetaObject>
#include <QPointer>
#include <QThread>
#include <QTranslator>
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

QString qtTranslationFile()
{
    return QDir(QLibraryInfo::path(QLibraryInfo::TranslationsPath)).filePath(QStringLiteral("qtbase_zh_CN.qm"));
}

bool installQtTranslation()
{
    auto* app = QCoreApplication::instance();
    if (!app)
        return false;
    // Kept by the application: the texts are needed as long as it shows windows.
    static QPointer<QTranslator> installed;
    if (installed)
        return true;
    auto translator = std::make_unique<QTranslator>(app);
    // The host speaks Chinese whatever the machine's locale.
    if (!QFileInfo::exists(qtTranslationFile()) || !translator->load(qtTranslationFile()))
        return false;
    if (!QCoreApplication::installTranslator(translator.get()))
        return false;
    installed = translator.release();
    return true;
}

std::unique_ptr<QMessageBox> messageBox(QMessageBox::Icon icon, const QString& title, const QString& text,
                                        QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
{
    installQtTranslation();
    auto box = std::make_unique<QMessageBox>(icon, title, exchangelimits::ShownText(text, MAX_BOX_CHARS), buttons,
                                             dialogParent());
    box->setDefaultButton(defaultButton);
    // Only the buttons named here: without the customise hint the platform chooses them itself.
    box->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                        | Qt::WindowCloseButtonHint);
    return box;
}

} // namespace hostui
