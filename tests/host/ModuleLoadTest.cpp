#include "host/services/TGlobalAccess.h"
#include "host/services/THostServices.h"
#include "host/services/TServiceFactory.h"
#include "host/services/config/TAppEnvironment.h"
#include "host/services/config/TSysConfig.h"
#include "host/services/store/TCZYManager.h"
#include "host/services/store/TKPRXCompanyManager.h"
#include "host/services/store/TKPRXInfos.h"
#include "host/services/store/TKPRXManager.h"

#include "platform/Library.h"
#include "platform/SysString.h"
#include "platform/TApplication.h"
#include "platform/WindowClass.h"

#include "tests/common/TestSupport.h"

#include "shell/intf/f_KjywrIntf.h"
#include "shell/intf/f_ServiceIntf.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

using TSetAppHandle = void (*)(HWND);
using TServicesInit = void (*)(const char16_t*);
using TServicesFinal = void (*)();
using TGetServiceClass = qint32 (*)(const char16_t*, BSTR*);
using TShowCZYDataCollect = bool (*)(quintptr, quintptr, quintptr);
using TShowInitSubApp = void (*)(quintptr, quintptr, char**);
using TDepartmentInfoSetting = void (*)(quintptr, quintptr, quintptr);

QString modulePath()
{
    return QDir(testsupport::binaryDir()).filePath(QStringLiteral("libqvCompanyMgrView.so"));
}

// A host process that loads the module and calls its exports by name, as qvhost does.
class LoadedModule
{
public:
    LoadedModule()
        : module(platform::LoadLibrary(modulePath()))
    {
        if (!module)
            ADD_FAILURE() << platform::LastLibraryError().toStdString();
    }
    ~LoadedModule() { unload(); }

    template <class F>
    F bind(const char* name)
    {
        auto f = reinterpret_cast<F>(platform::GetProcAddress(module, name));
        if (!f)
            ADD_FAILURE() << "no export " << name;
        return f;
    }

    QString serviceClass(const QString& name, qint32* result)
    {
        BSTR n = platform::toBSTR(name);
        BSTR error = nullptr;
        *result = bind<TGetServiceClass>("GetServiceClass_50F165E61988")(n, &error);
        const QString text = platform::fromBSTR(error);
        SysFreeString(error);
        SysFreeString(n);
        return text;
    }

    void unload()
    {
        if (module) {
            EXPECT_TRUE(platform::FreeLibrary(module));
        }
        module = nullptr;
    }

    HMODULE module = nullptr;
};

HINSTANCE serviceLibraryInstance()
{
    return platform::ModuleInstance(reinterpret_cast<const void*>(&THostServices::instance));
}

} // namespace

TEST(ModuleLoad, WithTheServiceClassTheModuleReachesTheHostFactory)
{
    auto factory = THostServices::instance().Factory();
    factory->ClearCalls();
    {
        LoadedModule m;
        ASSERT_NE(m.module, nullptr);
        EXPECT_TRUE(factory->Calls().isEmpty()) << "loading alone touches no host service";
        qint32 result = -1;
        EXPECT_EQ(m.serviceClass(QStringLiteral("Svc"), &result), QStringLiteral("Svc服务不存在或尚未注册！"));
        EXPECT_EQ(result, 0);
        EXPECT_TRUE(factory->Calls().contains(QStringLiteral("GetListFactory")));
    }
}

TEST(ModuleLoad, WithoutTheServiceClassTheModuleStaysUnlinkedAndAnswers)
{
    const QString cls = QString::fromLatin1(SERVICE_LIBRARY_CLASS);
    platform::WNDCLASSA saved;
    ASSERT_TRUE(platform::GetClassInfo(nullptr, cls, &saved));
    ASSERT_TRUE(platform::UnregisterClass(cls, serviceLibraryInstance()));
    auto factory = THostServices::instance().Factory();
    factory->ClearCalls();
    {
        LoadedModule m;
        ASSERT_NE(m.module, nullptr);
        qint32 result = -1;
        EXPECT_EQ(m.serviceClass(QStringLiteral("Svc"), &result), QStringLiteral("Svc服务不存在或尚未注册！"));
        EXPECT_EQ(result, 0);
        BSTR params = platform::toBSTR(QStringLiteral("SERVICEDLL=/nowhere/lib.so;"));
        m.bind<TServicesInit>("ServicesInit_50F165E61988")(params);
        SysFreeString(params);
        m.bind<TServicesFinal>("ServicesFinal_50F165E61988")();
    }
    EXPECT_TRUE(factory->Calls().isEmpty());
    platform::RegisterClass(saved);
}

TEST(ModuleLoad, UnloadGivesTheApplicationWindowBack)
{
    platform::Application()->SetHandle(0xA11);
    {
        LoadedModule m;
        ASSERT_NE(m.module, nullptr);
        auto setAppHandle = m.bind<TSetAppHandle>("SetAppHandle_50F165E61988");
        setAppHandle(0xB22);
        setAppHandle(0xC33);
        EXPECT_EQ(platform::Application()->Handle(), HWND(0xC33));
    }
    EXPECT_EQ(platform::Application()->Handle(), HWND(0xA11));

    // Without the export the handle stays as the host set it.
    {
        LoadedModule m;
        platform::Application()->SetHandle(0xD44);
    }
    EXPECT_EQ(platform::Application()->Handle(), HWND(0xD44));
}

TEST(QvHost, LoadsAndUnloadsTheModuleAndExplainsItsOptions)
{
    const QString qvhost = QDir(testsupport::binaryDir()).filePath(QStringLiteral("qvhost"));
    QProcess help;
    help.start(qvhost, {QStringLiteral("--help")});
    ASSERT_TRUE(help.waitForFinished(30000));
    const QStringList usage = QString::fromLocal8Bit(help.readAllStandardOutput()).split(QLatin1Char('\n'));
    const auto options = usage.indexOf(QStringLiteral("Options:"));
    ASSERT_GE(options, 0) << usage.join(u'\n').toStdString();
    ASSERT_LT(options + 1, usage.size());
    EXPECT_TRUE(usage[options + 1].trimmed().startsWith(QStringLiteral("-d, --data <folder>")))
        << "the data folder is the first option: " << usage[options + 1].toStdString();
    EXPECT_TRUE(usage.join(u'\n').contains(QStringLiteral("--script <file>")));
    for (const char* option : {"--call-mode <mode>", "--nsrsbh <id>", "--ticket <ticket>", "--qysbh <id>", "--Token",
                               "--no-company-manager"})
        EXPECT_TRUE(usage.join(u'\n').contains(QLatin1String(option))) << option;

    QTemporaryDir data;
    QProcess run;
    run.start(qvhost, {QStringLiteral("--data"), data.path(), QStringLiteral("--quit-after"), QStringLiteral("0")});
    ASSERT_TRUE(run.waitForStarted(30000));
    const qint64 pid = run.processId();
    ASSERT_TRUE(run.waitForFinished(60000));
    const QString err = QString::fromLocal8Bit(run.readAllStandardError());
    EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.exitCode(), 0) << err.toStdString();
    EXPECT_FALSE(err.contains(QStringLiteral("did not give the application window back"))) << err.toStdString();

    // A plain start leaves its start line in the data folder's log.
    QFile log(QDir(data.path()).filePath(QStringLiteral("qvhost.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly)) << "no log after a plain start";
    const QStringList lines = QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(
        lines.first().contains(QStringLiteral("qvhost started, pid %1, data folder %2").arg(pid).arg(data.path())))
        << lines.first().toStdString();
}

TEST(ModuleLoad, UnloadTakesBackEveryCacheVariable)
{
    QTemporaryDir data;
    auto& host = THostServices::instance();
    host.Reset();
    host.Configure(data.path());
    auto factory = host.Factory();
    {
        LoadedModule m;
        ASSERT_NE(m.module, nullptr);
        BSTR params = platform::toBSTR(
            QStringLiteral("SERVICEDLL=%1;")
                .arg(platform::ModuleFileName(reinterpret_cast<const void*>(&THostServices::instance))));
        m.bind<TServicesInit>("ServicesInit_50F165E61988")(params);
        SysFreeString(params);
        // The officer dialog caches the officer manager; closed as its window's close button would.
        QTimer::singleShot(0, testsupport::testScope(), [] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (w->isVisible() && w->inherits("Tfrm_CZYDataCollect") && w->windowHandle())
                    w->windowHandle()->close();
            }
        });
        EXPECT_FALSE(m.bind<TShowCZYDataCollect>("ShowCZYDataCollect_FunCode")(0, 0, 0));
        EXPECT_GT(factory->HeldVarHandles(), 0) << "the module registered its cache";
        m.bind<TServicesFinal>("ServicesFinal_50F165E61988")();
    }
    EXPECT_EQ(factory->HeldVarHandles(), 0) << "the host keeps nothing of the unloaded module";
    EXPECT_TRUE(factory->Calls().contains(QStringLiteral("UnRegisterInterfaceVar")));
    factory.reset();
    host.Reset(); // frees the factory: must not reach into the unloaded module
}

TEST(ModuleLoad, AFullStartUpHandsEveryRegistrationBackAtUnload)
{
    QTemporaryDir data;
    auto& host = THostServices::instance();
    host.Reset();
    host.Configure(data.path());
    auto access = host.GlobalAccess();
    access->SysConfig()->SetValue(QStringLiteral("IsMultiCompanyManage"), false);
    QString message;
    ASSERT_TRUE(host.KPRXCompanyManager()->Register(QStringLiteral("91310000000000001X"), QStringLiteral("企业"),
                                                    QString(), 1, message))
        << message.toStdString();
    auto officer = host.CZYManager();
    officer->SetName(QStringLiteral("张三"));
    officer->SetMobile(QStringLiteral("13800000000"));
    officer->SetPosition(TCZYManager::Positions().value(0));
    officer->SetEditState(1);
    ASSERT_EQ(officer->Save(), 0);
    auto companies = host.KPRXCompanyManager();
    auto system = host.KPRXManager();
    {
        LoadedModule m;
        ASSERT_NE(m.module, nullptr);
        BSTR params = platform::toBSTR(
            QStringLiteral("SERVICEDLL=%1;")
                .arg(platform::ModuleFileName(reinterpret_cast<const void*>(&THostServices::instance))));
        m.bind<TServicesInit>("ServicesInit_50F165E61988")(params);
        SysFreeString(params);
        char text[64] = "ExecuteType=1;";
        char* address = text;
        m.bind<TShowInitSubApp>("ShowInitSubApp_CM")(0, 0, &address);
        EXPECT_STREQ(text, "ExecuteType=1;ExecuteRet=True");
        ASSERT_NE(access->GetCurrentCompany(), nullptr);
        // The start-up made the company manager, which handed the host its checks; the department
        // export uses it too.
        m.bind<TDepartmentInfoSetting>("DepartmentInfoSetting")(platform::Application()->Handle(), 0, 0);
        EXPECT_NE(companies->View(TCompanyView::BranchSet), nullptr);
        EXPECT_NE(companies->View(TCompanyView::CZYDataCollect), nullptr);
        EXPECT_NE(companies->View(TCompanyView::Welcome), nullptr);
        EXPECT_NE(companies->ModeCallback(), nullptr);
        EXPECT_TRUE(system->CheckHandler()->CACheckCallback().isAssigned());
        m.bind<TServicesFinal>("ServicesFinal_50F165E61988")();
    }
    for (int view = 0; view < int(TCompanyView::Count); ++view)
        EXPECT_EQ(companies->View(TCompanyView(view)), nullptr) << "view " << view;
    EXPECT_EQ(companies->ModeCallback(), nullptr);
    for (const TMethod& method :
         {system->CheckHandler()->CACheckCallback(), system->CheckHandler()->IdentityCheckCallback(),
          system->CompanyInfo()->GetSelectCallback()})
        EXPECT_FALSE(method.isAssigned());
    companies.reset();
    system.reset();
    access.reset();
    host.Reset(); // frees every service: must not reach into the unloaded module
}

TEST(QvHost, StartsUpOnAnEmptyDataFolderAndEndsWithAClearResult)
{
    QTemporaryDir data;
    QProcess run;
    run.start(QDir(testsupport::binaryDir()).filePath(QStringLiteral("qvhost")),
              {QStringLiteral("--data"), data.path(), QStringLiteral("--quit-after"), QStringLiteral("4")});
    ASSERT_TRUE(run.waitForFinished(60000));
    const QString out = QString::fromLocal8Bit(run.readAllStandardOutput());
    const QString err = QString::fromLocal8Bit(run.readAllStandardError());
    EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.exitCode(), 0) << err.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("ShowInitSubApp_CM: ExecuteRet=False returncode=1"))) << out.toStdString();
    EXPECT_FALSE(err.contains(QStringLiteral("left with the host"))) << err.toStdString();
    QFile log(QDir(data.path()).filePath(QStringLiteral("qvhost.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    // No company yet: the registration wizard is shown, and quitting while it is open leaves it
    // unconfirmed, so the flow says so and fails.
    EXPECT_TRUE(text.contains(QStringLiteral("start-up state 2"))) << "the mode callback ran";
    EXPECT_FALSE(text.contains(QStringLiteral("company flow: no registration view registered")));
    EXPECT_TRUE(text.contains(QStringLiteral("ENTER TFrmRegisteCompany.ShowRegiste")));
    EXPECT_TRUE(text.contains(QStringLiteral("企业注册已取消。")));
}

TEST(ModuleLoad, AHostThatExitsWithTheModuleLoadedEndsCleanly)
{
    QProcess probe;
    probe.start(QDir(testsupport::binaryDir()).filePath(QStringLiteral("qvexitprobe")), {});
    ASSERT_TRUE(probe.waitForFinished(60000));
    EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit) << probe.readAllStandardError().toStdString();
    EXPECT_EQ(probe.exitCode(), 0) << probe.readAllStandardError().toStdString();
}
