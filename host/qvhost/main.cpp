#include "host/qvhost/TDataFolderLock.h"
#include "host/qvhost/THostImages.h"
#include "host/qvhost/THostStyle.h"
#include "host/qvhost/TLocalTaxService.h"
#include "host/qvhost/TLoginOptions.h"
#include "host/qvhost/TMainFrame.h"
#include "host/qvhost/TQuitSignals.h"
#include "host/qvhost/TScriptRunner.h"

#include "host/services/TDebugger.h"
#include "host/services/TGlobalAccess.h"
#include "host/services/THostServices.h"
#include "host/services/TServiceFactory.h"
#include "host/services/config/TAppEnvironment.h"
#include "host/services/config/TSysConfig.h"
#include "host/services/config/TUserConfig.h"
#include "host/services/files/HostFiles.h"
#include "host/services/files/TCommonFunctions.h"
#include "host/services/files/TZipLibrary.h"
#include "host/services/identity/TIdentityVerification.h"
#include "host/services/network/TCurlLibrary.h"
#include "host/services/store/TCZYManager.h"
#include "host/services/store/TKPRXCompanyManager.h"
#include "host/services/store/TKPRXInfos.h"
#include "host/services/store/TKPRXManager.h"
#include "host/services/store/TPlatformManager.h"
#include "host/services/store/TSHCAManager.h"
#include "host/services/ui/HostUi.h"
#include "host/services/ui/TUIService.h"
#include "shell/intf/TessalibIntf.h"
#include "shell/intf/f_KjywrIntf.h"

#include "platform/Desktop.h"
#include "platform/Fonts.h"
#include "platform/Gbk.h"
#include "platform/Library.h"
#include "platform/SysString.h"
#include "platform/TApplication.h"
#include "platform/TWindowHandle.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

using TSetAppHandle = void (*)(HWND);
using TServicesInit = void (*)(const char16_t*);
using TServicesFinal = void (*)();
using TShowCZYDataCollect = bool (*)(quintptr, quintptr, quintptr);
using TShowInitSubApp = void (*)(quintptr, quintptr, char**);
using TDepartmentInfoSetting = void (*)(quintptr, quintptr, quintptr);
using TShowCompMgr = void (*)(quintptr, quintptr, quintptr);

// The bytes ShowInitSubApp_CM may add to the caller's text (";ExecuteRet=False;returncode=1"), as
// its header asks the caller to leave.
constexpr int ShowInitSubAppResultRoom = 30;

// Runs the module's start-up on Text and answers the updated text.
QString runStartup(TShowInitSubApp startup, const QString& text)
{
    const QByteArray bytes = gbk::fromUnicode(text);
    std::vector<char> buffer(static_cast<size_t>(bytes.size() + ShowInitSubAppResultRoom + 1), '\0');
    std::copy(bytes.begin(), bytes.end(), buffer.begin());
    char* address = buffer.data();
    startup(0, 0, &address);
    return gbk::toUnicode(QByteArrayView(address, qstrnlen(address, buffer.size())));
}

// The module's widgets still alive before it is unloaded, with their class names: the module's stop
// must destroy them all. Found by where their virtual table lies (the first word of the object),
// read without calling anything.
QList<QPair<QWidget*, QString>> moduleWidgets(HMODULE module, const void* moduleAddress)
{
    QList<QPair<QWidget*, QString>> found;
    const HINSTANCE instance = platform::ModuleInstance(moduleAddress);
    if (!module || !instance)
        return found;
    QSet<QWidget*> ofModule;
    for (QWidget* widget : QApplication::allWidgets()) {
        const void* table = nullptr;
        std::memcpy(&table, static_cast<const void*>(widget), sizeof table);
        if (platform::ModuleInstance(table) == instance)
            ofModule.insert(widget);
    }
    // The tops only: a window's controls go with it.
    for (QWidget* widget : ofModule) {
        if (!ofModule.contains(widget->parentWidget()))
            found.append({widget, QString::fromLatin1(widget->metaObject()->className())});
    }
    return found;
}

// What the module left with the host after it was unloaded; empty when nothing. Widgets is what
// moduleWidgets found before the unload: those still alive now have no code any more.
QStringList leftWithTheHost(const QList<QPair<QWidget*, QString>>& widgets)
{
    QStringList left;
    const QWidgetList alive = QApplication::allWidgets();
    for (const auto& [widget, className] : widgets) {
        if (alive.contains(widget))
            left << QStringLiteral("window %1").arg(className);
    }
    auto& host = THostServices::instance();
    if (const auto companies = host.KPRXCompanyManager()) {
        for (int view = 0; view < int(TCompanyView::Count); ++view) {
            if (companies->View(TCompanyView(view)))
                left << QStringLiteral("view %1").arg(view);
        }
        if (companies->ModeCallback())
            left << QStringLiteral("mode callback");
    }
    if (const auto system = host.KPRXManager()) {
        if (system->CheckHandler()->CACheckCallback().isAssigned())
            left << QStringLiteral("certificate check");
        if (system->CheckHandler()->IdentityCheckCallback().isAssigned())
            left << QStringLiteral("identity check");
        if (system->CompanyInfo()->GetSelectCallback().isAssigned())
            left << QStringLiteral("company selection");
    }
    return left;
}

// Why the start-up entered no company: the host flow's failure when the module ran it (what the
// flow logged and the module showed), else only that no company was entered: the module's own road
// tells the host no more.
QString startupFailure(bool flowOffered)
{
    if (flowOffered) {
        const auto companies = THostServices::instance().KPRXCompanyManager();
        if (companies && companies->Calls().contains(QStringLiteral("Execute"))) {
            const QString message = companies->GetLastError()->GetMessage().trimmed();
            if (!message.isEmpty())
                return message;
        }
    }
    return QStringLiteral("未进入企业。");
}

// A line for whoever runs qvhost, on standard error.
void say(const QString& text)
{
    std::fprintf(stderr, "qvhost: %s\n", qPrintable(text));
}

bool hasDisplay()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

QString defaultDataFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("qvhost"));
}

template <class F>
F bind(HMODULE module, const char* name)
{
    return reinterpret_cast<F>(platform::GetProcAddress(module, name));
}

// Region, certificate key and download addresses as the options give them, kept in the host
// configuration for the later starts. False, with the reason on standard error, for a wrong value.
bool configureInstallation(const QCommandLineParser& parser, TGlobalAccess& access,
                           const std::array<const QCommandLineOption*, 6>& options)
{
    const auto& [region, caKey, caKeyOwner, caPinFile, caDriverUrl, caAssistantUrl] = options;
    // The dialogs open these addresses in the browser: only web pages, refused before anything is kept.
    for (const QCommandLineOption* option : {caDriverUrl, caAssistantUrl}) {
        if (parser.isSet(*option) && !platform::IsWebAddress(parser.value(*option))) {
            std::fprintf(stderr, "qvhost: --%s takes an http or https address\n", qPrintable(option->names().first()));
            return false;
        }
    }
    if (parser.isSet(*region)
        && !access.PlatformManager()->SetValue(QStringLiteral("RegionCode"), parser.value(*region))) {
        std::fprintf(stderr, "qvhost: the region code cannot be stored\n");
        return false;
    }
    const auto certificates = THostServices::instance().SHCAManager();
    if (parser.isSet(*caKey)) {
        const QString state = parser.value(*caKey);
        if (state != QLatin1String("present") && state != QLatin1String("absent")
            && state != QLatin1String("no-driver")) {
            std::fprintf(stderr, "qvhost: --ca-key takes present, absent or no-driver\n");
            return false;
        }
        certificates->SetDriverInstalled(state != QLatin1String("no-driver"));
        certificates->SetCertificate(state != QLatin1String("absent"), parser.value(*caKeyOwner));
        access.SysConfig()->SetValue(QStringLiteral("IsCACheckEnabled"), true);
    }
    if (parser.isSet(*caPinFile)) {
        QFile file(parser.value(*caPinFile));
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "qvhost: cannot read the PIN file %s\n", qPrintable(file.fileName()));
            return false;
        }
        const QString pin = QString::fromUtf8(file.readLine()).remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
        if (pin.isEmpty() || !certificates->SetPin(pin)) {
            std::fprintf(stderr, "qvhost: the certificate PIN is not set: %s\n",
                         qPrintable(pin.isEmpty() ? QStringLiteral("empty") : certificates->lastError()));
            return false;
        }
    }
    for (const auto& [option, key] :
         {std::pair{caDriverUrl, "DriverDownload"}, std::pair{caAssistantUrl, "AssistantDownload"}}) {
        if (parser.isSet(*option))
            certificates->SetLink(QLatin1String(key), parser.value(*option));
    }
    return true;
}

// The log's line for an end asked by a signal.
QString endedBySignal(int signal)
{
    return TQuitSignals::SignalName(signal) + QStringLiteral(": qvhost ends");
}

extern "C" void onBrokenPipe(int) { }

// A reader of qvhost's output that went away (a closed pipe) must not kill it mid-work: the write
// fails instead. A handler, not SIG_IGN, so that the programs it starts get the default back.
void survivePipeReaders()
{
    struct sigaction action = {};
    action.sa_handler = &onBrokenPipe;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGPIPE, &action, nullptr);
}

} // namespace

int main(int argc, char** argv)
{
    survivePipeReaders();
    bool offscreen = false;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !hasDisplay()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        offscreen = true;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("qvhost"));
    QApplication::setStyle(new THostStyle);
    platform::InstallFontSubstitutes();
    // From here on SIGTERM, SIGINT and SIGHUP wait for the event loop, which ends qvhost as 退出 does.
    TQuitSignals quitSignals;
    if (!quitSignals.IsInstalled())
        std::fprintf(stderr, "qvhost: cannot watch SIGTERM, SIGINT and SIGHUP: %s\n", std::strerror(errno));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Host program of the company-management module: loads libqvCompanyMgrView.so, hands it the host's "
        "services and runs the company side of start-up.\n\n"
        "Exit status: 0 when it ends as asked (its menu's 退出, --quit-after, SIGTERM, SIGINT or SIGHUP, "
        "which end it as 退出 does); 1 when it cannot start (data folder, module, tax-authority service); "
        "2 for a wrong option or script, or a script step that cannot run; 3 when the start-up enters no "
        "company (no main window, the reason on standard error); 4 when another qvhost runs on the data "
        "folder."));
    QCommandLineOption dataOption(QStringList{QStringLiteral("d"), QStringLiteral("data")},
                                  QStringLiteral("Folder of the host's data: database, configuration and log "
                                                 "(default: %1).")
                                      .arg(defaultDataFolder()),
                                  QStringLiteral("folder"), defaultDataFolder());
    QCommandLineOption moduleOption(
        QStringLiteral("module"), QStringLiteral("The module to load (default: libqvCompanyMgrView.so beside qvhost)."),
        QStringLiteral("file"));
    QCommandLineOption noTraceOption(QStringLiteral("no-trace"), QStringLiteral("Write only error lines to the log."));
    QCommandLineOption quitOption(QStringLiteral("quit-after"),
                                  QStringLiteral("Close by itself after this many seconds (tenths count)."),
                                  QStringLiteral("seconds"));
    QCommandLineOption scriptOption(QStringLiteral("script"),
                                    QStringLiteral("Run the steps of this file through the menu and the windows, "
                                                   "instead of a person (see host/qvhost/TScriptRunner.h); a step "
                                                   "that cannot run ends qvhost with status 2."),
                                    QStringLiteral("file"));
    QCommandLineOption callModeOption(QStringLiteral("call-mode"),
                                      QStringLiteral("How the client was started: 0 from the desktop short-cut, 1 by "
                                                     "another program naming a company (default: 0)."),
                                      QStringLiteral("mode"), QStringLiteral("0"));
    QCommandLineOption nsrsbhOption(QStringLiteral("nsrsbh"),
                                    QStringLiteral("Start parameter \"nsrsbh\": the "
                                                   "taxpayer id an outside program names."),
                                    QStringLiteral("id"));
    QCommandLineOption ticketOption(QStringLiteral("ticket"),
                                    QStringLiteral("Start parameter \"ticket\": a log-in ticket of the tax "
                                                   "authority's web service."),
                                    QStringLiteral("ticket"));
    QCommandLineOption qysbhOption(QStringLiteral("qysbh"),
                                   QStringLiteral("Start parameter \"QYSBH\": the company to switch to at start."),
                                   QStringLiteral("id"));
    QCommandLineOption tokenOption(QStringLiteral("Token"),
                                   QStringLiteral("A token start (the module sees the first argument holding "
                                                  "\"Token\"); must be the first argument."));
    QCommandLineOption executeTypeOption(QStringLiteral("execute-type"),
                                         QStringLiteral("\"ExecuteType\" of the start-up call (default: 1, the "
                                                        "company flow runs in every host mode)."),
                                         QStringLiteral("type"), QStringLiteral("1"));
    QCommandLineOption noCompanyManagerOption(
        QStringLiteral("no-company-manager"),
        QStringLiteral("Offer the module no host company manager, so that its own log-in road runs."));
    QCommandLineOption regionOption(QStringLiteral("region"),
                                    QStringLiteral("The installation's region code, kept in the host configuration: "
                                                   "31 Shanghai, 11 Beijing, 33 Zhejiang, any other the standard "
                                                   "variant."),
                                    QStringLiteral("code"));
    QCommandLineOption caKeyOption(
        QStringLiteral("ca-key"),
        QStringLiteral("The certificate key (Shanghai), kept in the host configuration, and the certificate check "
                       "switched on: present, absent (no key in the slot) or no-driver (a key without its driver)."),
        QStringLiteral("state"));
    QCommandLineOption caKeyOwnerOption(
        QStringLiteral("ca-key-nsrsbh"),
        QStringLiteral("The taxpayer id the certificate key is issued to (default: it fits every company)."),
        QStringLiteral("id"));
    QCommandLineOption caPinFileOption(
        QStringLiteral("ca-pin-file"),
        QStringLiteral("A file whose first line becomes the certificate key's PIN; only its hash is kept."),
        QStringLiteral("file"));
    QCommandLineOption caDriverUrlOption(QStringLiteral("ca-driver-url"),
                                         QStringLiteral("The certificate authority's driver download page (http or "
                                                        "https), kept in the host configuration."),
                                         QStringLiteral("url"));
    QCommandLineOption caAssistantUrlOption(QStringLiteral("ca-assistant-url"),
                                            QStringLiteral("The download page of the certificate authority's "
                                                           "assistant tool (http or https), kept in the host "
                                                           "configuration."),
                                            QStringLiteral("url"));
    // The data folder first: it is what a user sets most.
    parser.addOption(dataOption);
    parser.addOption(moduleOption);
    parser.addOption(noTraceOption);
    parser.addOption(quitOption);
    parser.addOption(scriptOption);
    parser.addOption(callModeOption);
    parser.addOption(nsrsbhOption);
    parser.addOption(ticketOption);
    parser.addOption(qysbhOption);
    parser.addOption(tokenOption);
    parser.addOption(executeTypeOption);
    parser.addOption(noCompanyManagerOption);
    for (const QCommandLineOption* option :
         {&regionOption, &caKeyOption, &caKeyOwnerOption, &caPinFileOption, &caDriverUrlOption, &caAssistantUrlOption})
        parser.addOption(*option);
    TLocalTaxService taxService;
    taxService.AddOptions(parser);
    TLoginOptions loginOptions;
    loginOptions.AddOptions(parser);
    parser.addHelpOption();
    parser.process(app);
    if (parser.isSet(tokenOption) && QCoreApplication::arguments().value(1) != QLatin1String("--Token")) {
        std::fprintf(stderr, "qvhost: --Token must be the first argument\n");
        return 2;
    }
    // Tenths count too: a test may have to end a window that stays only two seconds.
    double quitAfterSeconds = -1;
    if (parser.isSet(quitOption)) {
        bool number = false;
        quitAfterSeconds = parser.value(quitOption).toDouble(&number);
        if (!number || !std::isfinite(quitAfterSeconds) || quitAfterSeconds < 0) {
            std::fprintf(stderr, "qvhost: --quit-after takes a number of seconds\n");
            return 2;
        }
        quitAfterSeconds = std::min(quitAfterSeconds, 86400.0);
    }
    if (QString urlError; !taxService.CheckOptions(parser, urlError)) {
        say(urlError);
        return 2;
    }
    // After the options: their help stays as written. The host's boxes and dialogs read 确定 and
    // 取消, whatever the machine's language.
    if (!hostui::installQtTranslation())
        std::fprintf(stderr, "qvhost: Qt's Chinese texts not found (%s), buttons stay in English\n",
                     qPrintable(hostui::qtTranslationFile()));

    QList<TScriptRunner::TStep> script;
    if (parser.isSet(scriptOption)) {
        QString error;
        if (!TScriptRunner::Parse(parser.value(scriptOption), &script, &error)) {
            say(error);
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
    // One qvhost per data folder: a second one would write its records over the first one's. A lock
    // left by a qvhost that is gone stands in nobody's way.
    TDataFolderLock folderLock(dataFolder);
    if (const auto locked = folderLock.TryLock(); locked != TDataFolderLock::TResult::Locked) {
        if (locked == TDataFolderLock::TResult::Failed) {
            std::fprintf(stderr, "qvhost: cannot lock the data folder %s: %s\n", qPrintable(dataFolder),
                         qPrintable(folderLock.ErrorString()));
            return 1;
        }
        const QString running = folderLock.HolderPid() > 0
            ? QStringLiteral("已有 qvhost 在运行（进程 %1）").arg(folderLock.HolderPid())
            : QStringLiteral("已有 qvhost 在运行");
        say(QStringLiteral("数据文件夹 %1 上%2，不能再启动一个。").arg(QDir::toNativeSeparators(dataFolder), running));
        return 4;
    }
    std::fprintf(stderr, "qvhost: data folder %s\n", qPrintable(QDir::toNativeSeparators(dataFolder)));
    THostServices::instance().Configure(dataFolder, !parser.isSet(noTraceOption));
    THostServices::instance().Debugger()->WriteHostLine(QStringLiteral("qvhost started, pid %1, data folder %2")
                                                            .arg(QCoreApplication::applicationPid())
                                                            .arg(dataFolder));
    // Every end from here on is the log's last line, a start that failed too.
    const auto ended = [](int status) {
        THostServices::instance().Debugger()->WriteHostLine(QStringLiteral("qvhost ended with status %1").arg(status));
        return status;
    };
    // Configuration files that did not parse were set aside as the services started: said here,
    // and shown once a script can answer the message.
    const QStringList setAside = THostServices::instance().ConfigurationNotices();
    for (const QString& notice : setAside)
        say(notice);
    // Real message boxes and dialogs; without a screen the services keep to their scripted answers,
    // unless a script is there to answer the windows.
    const auto globalAccess = THostServices::instance().GlobalAccess();
    globalAccess->SetInteractive(true);
    THostServices::SetScriptAnswersWindows(!script.isEmpty());
    QString loginError;
    if (!loginOptions.Apply(parser, *THostServices::instance().IdentityVerification(),
                            *THostServices::instance().CZYManager(), stdin, loginError, quitSignals.PendingFd())) {
        say(loginError);
        // Asked to end while it waited for the new password.
        if (const int signal = quitSignals.Received()) {
            THostServices::instance().Debugger()->WriteHostLine(endedBySignal(signal));
            return ended(0);
        }
        return ended(2);
    }
    // libcurl and libzip come with the first request and the first archive: when one cannot be
    // loaded, that is said where the loader would have said it at the start.
    TCurlLibrary::Library().SetFailureObserver(say);
    TZipLibrary::Library().SetFailureObserver(say);
    // The phone cannot reach loopback: whoever runs qvhost confirms a QR code from this machine.
    THostServices::instance().IdentityVerification()->SetCodeObserver([](const QString& url) {
        std::fprintf(stderr, "qvhost: QR code issued; to confirm it as the mobile app would, open %s\n",
                     qPrintable(url));
    });
    QString taxServiceError;
    if (!taxService.Start(parser, *globalAccess, taxServiceError)) {
        say(taxServiceError);
        return ended(1);
    }
    if (!taxService.Url().isEmpty()) {
        std::fprintf(stderr, "qvhost: tax-authority service (taxsim) on %s\n", qPrintable(taxService.Url()));
        THostServices::instance().Debugger()->WriteHostLine(
            QStringLiteral("tax-authority service (taxsim) on %1").arg(taxService.Url()));
    }
    if (!configureInstallation(parser, *globalAccess,
                               {&regionOption, &caKeyOption, &caKeyOwnerOption, &caPinFileOption, &caDriverUrlOption,
                                &caAssistantUrlOption}))
        return ended(2);
    // The framework library keeps the user configuration and the backup settings with the host's.
    tessalib::SetUserConfigFile(globalAccess->UserConfig()->FileName());
    tessalib::SetHostConfigFile(globalAccess->AppEnvironment()->GetConfigDir() + QStringLiteral("HostConfig.ini"));
    if (!hostimages::InstallHostImages(globalAccess->AppEnvironment()->GetImageDir()))
        std::fprintf(stderr, "qvhost: cannot write the pictures of its image folder\n");

    // The skin is read from beside the program, and the host's windows draw in the skin's font.
    tessalib::SetAppPath(appDir);
    InstallSkinApplicationFont();

    // The application window: owner and taskbar entry of the module's forms.
    QWidget applicationWindow;
    platform::TWindowHandle applicationHandle(
        QStringLiteral("TApplication"), &applicationWindow, [](UINT, WPARAM, LPARAM) -> LRESULT { return 0; },
        QStringLiteral("qvhost"));
    platform::Application()->SetHandle(applicationHandle.handle());

    TMainFrame mainFrame;
    globalAccess->AppEnvironment()->SetMainWindow(mainFrame.handle());
    tessalib::SetAppHandle(applicationHandle.handle());
    tessalib::SetMainFrameHandle(mainFrame.handle());
    // The client's splash is up from its own start; the module's start-up gives it its texts and
    // closes it.
    SplashStatus(QStringLiteral("正在启动，请稍后..."));

    const QString modulePath = parser.isSet(moduleOption)
        ? parser.value(moduleOption)
        : QDir(appDir).filePath(QStringLiteral("libqvCompanyMgrView.so"));
    HMODULE module = platform::LoadLibrary(modulePath);
    if (!module) {
        std::fprintf(stderr, "qvhost: cannot load the module: %s\n", qPrintable(platform::LastLibraryError()));
        CloseSplash();
        return ended(1);
    }
    auto setAppHandle = bind<TSetAppHandle>(module, "SetAppHandle_50F165E61988");
    auto servicesInit = bind<TServicesInit>(module, "ServicesInit_50F165E61988");
    auto servicesFinal = bind<TServicesFinal>(module, "ServicesFinal_50F165E61988");
    if (!setAppHandle || !servicesInit || !servicesFinal) {
        std::fprintf(stderr, "qvhost: the module lacks its framework exports: %s\n",
                     qPrintable(platform::LastLibraryError()));
        platform::FreeLibrary(module);
        CloseSplash();
        return ended(1);
    }

    setAppHandle(applicationHandle.handle());
    const QString serviceLibrary = platform::ModuleFileName(reinterpret_cast<const void*>(&THostServices::instance));
    BSTR params = platform::toBSTR(QStringLiteral("SERVICEDLL=%1;").arg(serviceLibrary));
    servicesInit(params);
    SysFreeString(params);

    if (auto officer = bind<TShowCZYDataCollect>(module, "ShowCZYDataCollect_FunCode"))
        mainFrame.SetOfficerDataEntry([officer] { return officer(0, 0, 0); });
    // The company the user works in, in the status line and the log: the log is what a run without
    // a screen is judged by.
    // A start-up that failed may leave a company current (the wizard's, stored before it was left):
    // it was not entered all the same.
    const auto showCurrentCompany = [&mainFrame, globalAccess](bool entered) {
        const auto current = entered ? globalAccess->GetCurrentCompany() : nullptr;
        const QString text = current
            ? QStringLiteral("当前企业：%1（%2）").arg(current->GetName(), current->GetNsrsbh())
            : QStringLiteral("未进入企业");
        mainFrame.showStatus(text);
        THostServices::instance().Debugger()->WriteHostLine(text);
    };
    if (auto companyView = bind<TShowCompMgr>(module, "ShowCompMgr_CM")) {
        const HWND appHandle = applicationHandle.handle();
        mainFrame.SetCompanyViewEntry([companyView, appHandle, showCurrentCompany] {
            companyView(appHandle, 0, 0);
            showCurrentCompany(true);
        });
    }
    if (auto department = bind<TDepartmentInfoSetting>(module, "DepartmentInfoSetting")) {
        const HWND appHandle = applicationHandle.handle();
        mainFrame.SetDepartmentSettingEntry([department, appHandle] { department(appHandle, 0, 0); });
    }

    // What the client's start-up hands over: the call mode and the start parameters.
    globalAccess->SetCallMode(parser.value(callModeOption));
    QStringList startParams;
    for (const auto& [option, name] :
         {std::pair{&nsrsbhOption, "nsrsbh"}, std::pair{&ticketOption, "ticket"}, std::pair{&qysbhOption, "QYSBH"}}) {
        if (parser.isSet(*option))
            startParams << QLatin1String(name) + QLatin1Char('=') + parser.value(*option);
    }
    globalAccess->PlatformManager()->SetStartParams(startParams);
    if (parser.isSet(noCompanyManagerOption))
        THostServices::instance().Factory()->SetCreator(IKPRXCompanyManager::IID,
                                                        [] { return std::shared_ptr<IInterface>(); });

    // The quit ends a start-up whose dialogs are still open too: exit, unlike quit, stops every
    // event loop running, the dialogs' own among them, and any started after it.
    bool quitRequested = false;
    const auto quit = [&quitRequested](const QString& why) {
        if (quitRequested)
            return;
        quitRequested = true;
        THostServices::instance().Debugger()->WriteHostLine(why);
        QCoreApplication::exit(0);
    };
    if (quitAfterSeconds >= 0) {
        const double seconds = quitAfterSeconds;
        QTimer::singleShot(qRound(seconds * 1000), &app,
                           [quit, seconds] { quit(QStringLiteral("quit after %1 seconds").arg(seconds)); });
    }
    const auto quitOnSignal = [quit](int signal) { quit(endedBySignal(signal)); };
    QObject::connect(&quitSignals, &TQuitSignals::received, &app, quitOnSignal);
    // The splash and the module's load run events: a signal read there had nobody to end qvhost.
    if (const int signal = quitSignals.Received())
        quitOnSignal(signal);
    // The script answers the start-up's windows too.
    TScriptRunner runner(&mainFrame, script);
    if (!script.isEmpty())
        runner.Start();
    for (const QString& notice : setAside)
        globalAccess->UIService()->ShowMessage(notice, 0);

    // Without the export nothing is entered either.
    QString noCompany = QStringLiteral("模块没有提供启动入口。");
    // Asked to end before the start-up began: none of its windows is shown.
    if (auto startup = quitRequested ? nullptr : bind<TShowInitSubApp>(module, "ShowInitSubApp_CM")) {
        if (const auto companies = THostServices::instance().KPRXCompanyManager())
            companies->ClearCalls();
        const QString result =
            runStartup(startup, QStringLiteral("ExecuteType=%1;").arg(parser.value(executeTypeOption)));
        const auto common = globalAccess->CommonFunctions();
        const QString executeRet = common->GetParamValue(result, QStringLiteral("ExecuteRet"));
        QString line = QStringLiteral("ShowInitSubApp_CM: ExecuteRet=%1 returncode=%2")
                           .arg(executeRet, common->GetParamValue(result, QStringLiteral("returncode")));
        if (executeRet == QLatin1String("True") && globalAccess->GetCurrentCompany()) {
            noCompany.clear();
        } else if (executeRet == QLatin1String("True")) {
            // The module skipped its start-up (another ExecuteType, the switch tool): qvhost has no
            // log-in of its own, so nothing was entered, and the main window's menu would enter a
            // company without the log-in.
            noCompany = QStringLiteral("未进入企业。");
            line += QStringLiteral(" (%1)").arg(noCompany);
        } else {
            noCompany = startupFailure(!parser.isSet(noCompanyManagerOption));
            line += QStringLiteral(" (%1)").arg(noCompany);
        }
        std::printf("%s\n", line.toLocal8Bit().constData());
        std::fflush(stdout);
        THostServices::instance().Debugger()->WriteHostLine(line);
    }
    CloseSplash();
    showCurrentCompany(noCompany.isEmpty());

    // A script that failed during the start-up, or the quit, has ended it: the main loop would not.
    // A start-up that entered no company leaves nothing to work in: no main window, whose menu
    // would lead around the log-in.
    int rc = 0;
    if (runner.Failed()) {
        rc = 2;
    } else if (quitRequested) {
        rc = 0;
    } else if (!noCompany.isEmpty()) {
        say(noCompany);
        rc = 3;
    } else {
        mainFrame.show();
        rc = app.exec();
    }

    servicesFinal();
    // Nothing of the module may stay with the host once it is unloaded: its entry points go first.
    mainFrame.SetOfficerDataEntry(nullptr);
    mainFrame.SetDepartmentSettingEntry(nullptr);
    mainFrame.SetCompanyViewEntry(nullptr);
    // What the module handed to be deleted later goes while its code is there; its stop, in the
    // unload, destroys the rest of its windows.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const auto widgetsOfModule = moduleWidgets(module, reinterpret_cast<const void*>(servicesFinal));
    platform::FreeLibrary(module);
    taxService.Stop();
    if (platform::Application()->Handle() != applicationHandle.handle())
        std::fprintf(stderr, "qvhost: the module did not give the application window back\n");
    if (const QStringList left = leftWithTheHost(widgetsOfModule); !left.isEmpty())
        std::fprintf(stderr, "qvhost: the module left with the host: %s\n",
                     qPrintable(left.join(QStringLiteral(", "))));
    THostServices::instance().IdentityVerification()->SetCodeObserver({});
    TCurlLibrary::Library().SetFailureObserver({});
    TZipLibrary::Library().SetFailureObserver({});
    ended(rc);
    THostServices::instance().Reset();
    return rc;
}
