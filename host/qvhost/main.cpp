#include "host/qvhost/TLocalTaxService.h"
#include "host/qvhost/TMainFrame.h"
#include "host/qvhost/TScriptRunner.h"

#include "host/services/TDebugger.h"
#include "host/services/TGlobalAccess.h"
#include "host/services/THostServices.h"
#include "host/services/config/TAppEnvironment.h"
#include "host/services/files/HostFiles.h"
#include "host/services/ui/HostUi.h"
#include "shell/intf/TessalibIntf.h"

#include "platform/Library.h"
#include "platform/SysString.h"
#include "platform/TApplication.h"
#include "platform/TWindowHandle.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QStandardPaths>
#include <QTimer>

#include <cstdio>

namespace {

using TSetAppHandle = void (*)(HWND);
using TServicesInit = void (*)(const char16_t*);
using TServicesFinal = void (*)();
using TShowCZYDataCollect = bool (*)(quintptr, quintptr, quintptr);

bool hasDisplay()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

QString defaultDataFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).filePath(QStringLiteral("qvhost"));
}

template <class F>
F bind(HMODULE module, const char* name)
{
    return reinterpret_cast<F>(platform::GetProcAddress(module, name));
}

} // namespace

int main(int argc, char** argv)
{
    bool offscreen = false;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !hasDisplay()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        offscreen = true;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("qvhost"));
    QFont::insertSubstitution(QStringLiteral("微软雅黑"), QStringLiteral("WenQuanYi Micro Hei"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Host program of the company-management module: loads libqvCompanyMgrView.so, hands it the host's "
        "services and runs the company side of start-up."));
    QCommandLineOption dataOption(QStringList{QStringLiteral("d"), QStringLiteral("data")},
                                  QStringLiteral("Folder of the host's data: database, configuration and log "
                                                 "(default: %1).")
                                      .arg(defaultDataFolder()),
                                  QStringLiteral("folder"), defaultDataFolder());
    QCommandLineOption moduleOption(QStringLiteral("module"),
                                    QStringLiteral("The module to load (default: libqvCompanyMgrView.so beside qvhost)."),
                                    QStringLiteral("file"));
    QCommandLineOption noTraceOption(QStringLiteral("no-trace"), QStringLiteral("Write only error lines to the log."));
    QCommandLineOption quitOption(QStringLiteral("quit-after"),
                                  QStringLiteral("Close by itself after this many seconds."), QStringLiteral("seconds"));
    QCommandLineOption scriptOption(QStringLiteral("script"),
                                    QStringLiteral("Run the steps of this file through the menu and the windows, "
                                                   "instead of a person (see host/qvhost/TScriptRunner.h); a step "
                                                   "that cannot run ends qvhost with status 2."),
                                    QStringLiteral("file"));
    // The data folder first: it is what a user sets most.
    parser.addOption(dataOption);
    parser.addOption(moduleOption);
    parser.addOption(noTraceOption);
    parser.addOption(quitOption);
    parser.addOption(scriptOption);
    TLocalTaxService taxService;
    taxService.AddOptions(parser);
    parser.addHelpOption();
    parser.process(app);
    // After the options: their help stays as written. The host's boxes and dialogs read 确定 and
    // 取消, whatever the machine's language.
    if (!hostui::installQtTranslation())
        std::fprintf(stderr, "qvhost: Qt's Chinese texts not found (%s), buttons stay in English\n",
                     qPrintable(hostui::qtTranslationFile()));

    QList<TScriptRunner::TStep> script;
    if (parser.isSet(scriptOption)) {
        QString error;
        if (!TScriptRunner::Parse(parser.value(scriptOption), &script, &error)) {
            std::fprintf(stderr, "qvhost: %s\n", qPrintable(error));
            return 2;
        }
    }

    if (offscreen)
        std::fprintf(stderr, "qvhost: no display found, running offscreen\n");

    const QString appDir = QCoreApplication::applicationDirPath();
    const QString dataFolder = QDir(parser.value(dataOption)).absolutePath();
    if (!hostfiles::makePrivateFolder(dataFolder)) {
        std::fprintf(stderr, "qvhost: cannot create the data folder %s\n", qPrintable(dataFolder));
        return 1;
    }
    THostServices::instance().Configure(dataFolder, !parser.isSet(noTraceOption));
    THostServices::instance().Debugger()->WriteHostLine(QStringLiteral("qvhost started, pid %1, data folder %2")
                                                            .arg(QCoreApplication::applicationPid())
                                                            .arg(dataFolder));
    // Real message boxes and dialogs; without a screen the services keep to their scripted answers,
    // unless a script is there to answer the windows.
    const auto globalAccess = THostServices::instance().GlobalAccess();
    globalAccess->SetInteractive(true);
    THostServices::SetScriptAnswersWindows(!script.isEmpty());
    QString taxServiceError;
    if (!taxService.Start(parser, *globalAccess, taxServiceError)) {
        std::fprintf(stderr, "qvhost: %s\n", qPrintable(taxServiceError));
        return 1;
    }
    if (!taxService.Url().isEmpty()) {
        std::fprintf(stderr, "qvhost: tax-authority service (taxsim) on %s\n", qPrintable(taxService.Url()));
        THostServices::instance().Debugger()->WriteHostLine(
            QStringLiteral("tax-authority service (taxsim) on %1").arg(taxService.Url()));
    }

    // The application window: owner and taskbar entry of the module's forms.
    QWidget applicationWindow;
    platform::TWindowHandle applicationHandle(QStringLiteral("TApplication"), &applicationWindow,
                                              [](UINT, WPARAM, LPARAM) -> LRESULT { return 0; },
                                              QStringLiteral("qvhost"));
    platform::Application()->SetHandle(applicationHandle.handle());

    TMainFrame mainFrame;
    globalAccess->AppEnvironment()->SetMainWindow(mainFrame.handle());
    tessalib::SetAppHandle(applicationHandle.handle());
    tessalib::SetMainFrameHandle(mainFrame.handle());
    tessalib::SetAppPath(appDir);

    const QString modulePath = parser.isSet(moduleOption)
        ? parser.value(moduleOption)
        : QDir(appDir).filePath(QStringLiteral("libqvCompanyMgrView.so"));
    HMODULE module = platform::LoadLibrary(modulePath);
    if (!module) {
        std::fprintf(stderr, "qvhost: cannot load the module: %s\n", qPrintable(platform::LastLibraryError()));
        return 1;
    }
    auto setAppHandle = bind<TSetAppHandle>(module, "SetAppHandle_50F165E61988");
    auto servicesInit = bind<TServicesInit>(module, "ServicesInit_50F165E61988");
    auto servicesFinal = bind<TServicesFinal>(module, "ServicesFinal_50F165E61988");
    if (!setAppHandle || !servicesInit || !servicesFinal) {
        std::fprintf(stderr, "qvhost: the module lacks its framework exports: %s\n",
                     qPrintable(platform::LastLibraryError()));
        platform::FreeLibrary(module);
        return 1;
    }

    setAppHandle(applicationHandle.handle());
    const QString serviceLibrary = platform::ModuleFileName(reinterpret_cast<const void*>(&THostServices::instance));
    BSTR params = platform::toBSTR(QStringLiteral("SERVICEDLL=%1;").arg(serviceLibrary));
    servicesInit(params);
    SysFreeString(params);

    if (auto officer = bind<TShowCZYDataCollect>(module, "ShowCZYDataCollect_FunCode"))
        mainFrame.SetOfficerDataEntry([officer] { return officer(0, 0, 0); });

    mainFrame.showStatus(QStringLiteral("数据目录：%1").arg(dataFolder));
    mainFrame.show();

    if (parser.isSet(quitOption)) {
        const int seconds = parser.value(quitOption).toInt();
        QTimer::singleShot(std::max(0, seconds) * 1000, &app, &QCoreApplication::quit);
    }
    TScriptRunner runner(&mainFrame, script);
    if (!script.isEmpty())
        runner.Start();
    const int rc = app.exec();

    servicesFinal();
    // Nothing of the module may stay with the host once it is unloaded: its entry points go first.
    mainFrame.SetOfficerDataEntry(nullptr);
    platform::FreeLibrary(module);
    taxService.Stop();
    if (platform::Application()->Handle() != applicationHandle.handle())
        std::fprintf(stderr, "qvhost: the module did not give the application window back\n");
    THostServices::instance().Debugger()->WriteHostLine(QStringLiteral("qvhost ended with status %1").arg(rc));
    THostServices::instance().Reset();
    return rc;
}
