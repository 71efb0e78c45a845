#include "company/startup/StartupExports.h"
#include "company/startup/TModuleForms.h"

#include "company/branch/TFrmAddCompanyBMXX.h"

#include "company/core/TCompanyMgr.h"
#include "company/wizard/TFrmRegisteCompany.h"

#include "platform/Gbk.h"
#include "shell/HostAccess.h"
#include "shell/ModuleLifetime.h"

#include "host/qvhost/TMainFrame.h"
#include "host/services/TGlobalAccess.h"
#include "host/services/THostServices.h"
#include "host/services/TServiceFactory.h"
#include "host/services/config/TAppEnvironment.h"
#include "host/services/config/TSysConfig.h"
#include "host/services/store/TCZYManager.h"
#include "host/services/store/TKPRXCompanyManager.h"
#include "host/services/store/TKPRXInfos.h"
#include "host/services/store/TKPRXManager.h"
#include "host/services/store/TPlatformManager.h"
#include "host/services/store/TSHCAManager.h"
#include "host/services/ui/TUIService.h"
#include "shell/intf/TessalibIntf.h"
#include "tests/common/TestHost.h"
#include "tests/common/TestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <ostream>

#include <vector>

namespace {

std::string texts(const QStringList& list)
{
    return list.join(QStringLiteral(" | ")).toStdString();
}

enum class TTool
{
    None, // no settings file
    Due, // settings file, tool, record 0
    Done, // record 1
    NotRunnable, // the tool's file cannot be executed
};

// The substitute host with the main window the module reports its start state to, its own
// application folder, and an officer already on record (entering a company asks for none).
struct StartupHost
{
    StartupHost()
    {
        ClearHostInterfaceCache();
        access = THostServices::instance().GlobalAccess();
        access->AppEnvironment()->SetAppDir(appDir.path());
        access->AppEnvironment()->SetMainWindow(mainFrame.handle());
        access->SysConfig()->SetValue(QStringLiteral("IsMultiCompanyManage"), false);
        TCompanyMgr::SetCommandLine({QStringLiteral("qvhost")});
        auto officer = THostServices::instance().CZYManager();
        officer->SetName(QStringLiteral("张三"));
        officer->SetMobile(QStringLiteral("13800000000"));
        officer->SetPosition(TCZYManager::Positions().value(0));
        officer->SetEditState(1);
        EXPECT_EQ(officer->Save(), 0);
    }
    ~StartupHost() { TCompanyMgr::SetCommandLine({}); }

    void addCompany(const QString& nsrsbh)
    {
        QString message;
        EXPECT_TRUE(THostServices::instance().KPRXCompanyManager()->Register(nsrsbh, QStringLiteral("企业"), QString(),
                                                                             1, message))
            << message.toStdString();
    }
    void installTool(TTool tool)
    {
        if (tool == TTool::None)
            return;
        QFile ini(access->AppEnvironment()->GetConfigDir() + QStringLiteral("KvShift.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Run]\r\napp=kvshift_dir=KvShiftUpdate\r\n");
        ini.close();
        const QString exe = QDir(appDir.path()).filePath(QStringLiteral("KvShiftUpdate.exe"));
        ASSERT_TRUE(QFile::copy(QDir(testsupport::binaryDir()).filePath(QStringLiteral("KvShiftUpdate.exe")), exe));
        QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner;
        if (tool != TTool::NotRunnable)
            permissions |= QFile::ExeOwner;
        ASSERT_TRUE(QFile::setPermissions(exe, permissions));
        ASSERT_TRUE(QDir(appDir.path()).mkpath(QStringLiteral("KvShiftUpdate")));
        QFile cfg(QDir(appDir.path()).filePath(QStringLiteral("KvShiftUpdate/ShiftTool.cfg")));
        ASSERT_TRUE(cfg.open(QIODevice::WriteOnly));
        cfg.write(tool == TTool::Done ? "[Record]\r\nShiftFinishKPRX=1\r\n" : "[Record]\r\nShiftFinishKPRX=0\r\n");
    }
    QString toolLog() const
    {
        QFile log(QDir(appDir.path()).filePath(QStringLiteral("KvShiftUpdate/ShiftTool.log")));
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    }
    QStringList registrations() const
    {
        QStringList calls = THostServices::instance().KPRXCompanyManager()->Calls().filter(QStringLiteral("Set"));
        calls << THostServices::instance().SHCAManager()->Calls().filter(QStringLiteral("SetPrivateKeyInputView"));
        return calls;
    }
    QStringList messages() const { return access->UIService()->MessageTexts(); }
    bool logged(const QString& text) const
    {
        for (const QString& line : host.logLines()) {
            if (line.contains(text))
                return true;
        }
        return false;
    }

    testsupport::TestHost host;
    QTemporaryDir appDir;
    TMainFrame mainFrame;
    std::shared_ptr<TGlobalAccess> access;
};

// Calls the export as the host does: the text in a buffer with exactly the room its header asks
// for, and guard bytes behind it that must stay untouched.
QString callShowInitSubApp(const QByteArray& text, bool* guardIntact = nullptr)
{
    constexpr int guard = 16;
    std::vector<char> buffer(static_cast<size_t>(text.size() + ShowInitSubApp_CM_ResultRoom + 1 + guard), '#');
    std::copy(text.begin(), text.end(), buffer.begin());
    buffer[static_cast<size_t>(text.size())] = '\0';
    char* address = buffer.data();
    ShowInitSubApp_CM(0, 0, &address);
    if (guardIntact) {
        *guardIntact = std::all_of(buffer.end() - guard, buffer.end(), [](char c) { return c == '#'; });
    }
    return gbk::toUnicode(QByteArrayView(address, qstrlen(address)));
}

// In the start-up table's order.
const QStringList allRegistrations{
    QStringLiteral("SetRegisteView 1"),        QStringLiteral("SetCompanyMgrView 1"),
    QStringLiteral("SetSelectQYXXView 1"),     QStringLiteral("SetBranchSetView 1"),
    QStringLiteral("SetLoginViewer 1"),        QStringLiteral("SetSelectBMView 1"),
    QStringLiteral("SetCZYDataCollectView 1"), QStringLiteral("SetModeCallback 1"),
    QStringLiteral("SetWelcomeView 1"),        QStringLiteral("SetPrivateKeyInputView 1")};

struct StartCase
{
    const char* name;
    QByteArray text;
    bool special;
    bool newStyle;
    TTool tool;
    bool hostManager;
    int companies; // registered as 9131000000000000[01]X
    QString startNsrsbh; // "nsrsbh" start parameter
    QString result; // the caller's text afterwards
    QStringList registrations;
    QStringList messages;
    bool toolStarted;
    bool entered;
    QList<int> states; // posted by the mode callback
    QStringList traced; // the start-up's own trace lines: the skipped work, the switch tool
};

void PrintTo(const StartCase& c, std::ostream* os)
{
    *os << c.name;
}

class ShowInitSubAppCM : public ::testing::TestWithParam<StartCase>
{
};

TEST_P(ShowInitSubAppCM, RunsTheStartUpAndReportsIt)
{
    const StartCase& c = GetParam();
    StartupHost h;
    h.access->SysConfig()->SetValue(QStringLiteral("IsSpecialMode"), c.special);
    h.access->AppEnvironment()->SetNewStyle(c.newStyle);
    h.access->SetCallMode(QStringLiteral("0"));
    for (int i = 0; i < c.companies; ++i)
        h.addCompany(QStringLiteral("9131000000000000%1X").arg(i));
    if (!c.startNsrsbh.isEmpty())
        h.access->PlatformManager()->SetStartParams({QStringLiteral("nsrsbh=") + c.startNsrsbh});
    h.installTool(c.tool);
    if (!c.hostManager)
        h.host.factory()->SetCreator(IKPRXCompanyManager::IID, [] { return std::shared_ptr<IInterface>(); });

    // A registration wizard that opens is cancelled by its close image, the user confirming.
    h.access->UIService()->SetNextConfirmAnswers({true});
    QTimer cancelWizard;
    QObject::connect(&cancelWizard, &QTimer::timeout, [&cancelWizard] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* wizard = qobject_cast<TFrmRegisteCompany*>(w); wizard && wizard->isVisible()) {
                cancelWizard.stop();
                QTest::mouseClick(testsupport::findByName<QAbstractButton>(wizard, "img_Close"), Qt::LeftButton);
                return;
            }
        }
    });
    cancelWizard.start(20);
    bool guardIntact = false;
    EXPECT_EQ(callShowInitSubApp(c.text, &guardIntact).toStdString(), c.result.toStdString());
    EXPECT_TRUE(guardIntact) << "nothing written past the room the caller left";
    EXPECT_EQ(texts(h.registrations()), texts(c.registrations));
    EXPECT_EQ(texts(h.messages()), texts(c.messages));
    EXPECT_EQ(tessalib::CurrentSplash(), nullptr) << "the splash is closed";
    const auto current = h.access->GetCurrentCompany();
    EXPECT_EQ(current != nullptr, c.entered);
    if (c.toolStarted) {
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return h.toolLog().contains(QStringLiteral("KvShiftUpdate started: kvshift_dir=KvShiftUpdate")); },
            20000))
            << "the tool's line: " << h.toolLog().toStdString();
    } else {
        QCoreApplication::processEvents();
        EXPECT_TRUE(h.toolLog().isEmpty());
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(h.mainFrame.statesReceived(), c.states);
    const QStringList ownLines{QStringLiteral("LEVEL0 未获取标志位，取消ShowInitSubApp_CM业务逻辑的执行。"),
                               QStringLiteral("LEVEL0 启动2.1升级切换工具")};
    QStringList traced;
    for (const QString& line : h.host.logLines()) {
        if (ownLines.contains(line))
            traced << line.mid(7);
    }
    EXPECT_EQ(texts(traced), texts(c.traced));

    // The module's stop hands every registration back.
    RunUnitFinalizations();
    auto companies = THostServices::instance().KPRXCompanyManager();
    for (int view = 0; view < int(TCompanyView::Count); ++view)
        EXPECT_EQ(companies->View(TCompanyView(view)), nullptr) << view;
    EXPECT_EQ(companies->ModeCallback(), nullptr);
    const auto checks = THostServices::instance().KPRXManager()->CheckHandler();
    EXPECT_FALSE(checks->CACheckCallback().isAssigned());
    EXPECT_FALSE(checks->IdentityCheckCallback().isAssigned());
}

const QString unknownId = QStringLiteral("91310000000000009Z");
const StartCase startCases[] = {
    {"SpecialModeWithoutExecuteTypeSkipsTheWork",
     "nsrsbh=1;",
     true,
     false,
     TTool::Due,
     true,
     1,
     {},
     QStringLiteral("nsrsbh=1;ExecuteRet=True"),
     {},
     {},
     false,
     false,
     {},
     {QStringLiteral("未获取标志位，取消ShowInitSubApp_CM业务逻辑的执行。")}},
    {"NewStyleWithAnotherExecuteTypeSkipsTheWork",
     "ExecuteType=0;",
     false,
     true,
     TTool::None,
     true,
     1,
     {},
     QStringLiteral("ExecuteType=0;ExecuteRet=True"),
     {},
     {},
     false,
     false,
     {},
     {QStringLiteral("未获取标志位，取消ShowInitSubApp_CM业务逻辑的执行。")}},
    {"TheDueSwitchToolStarts",
     "ExecuteType=1;",
     false,
     true,
     TTool::Due,
     true,
     1,
     {},
     QStringLiteral("ExecuteType=1;ExecuteRet=True"),
     {},
     {},
     true,
     false,
     {},
     {QStringLiteral("启动2.1升级切换工具")}},
    {"AFinishedSwitchRunsTheCompanyFlow",
     "ExecuteType=1;",
     true,
     true,
     TTool::Done,
     true,
     1,
     {},
     QStringLiteral("ExecuteType=1;ExecuteRet=True"),
     allRegistrations,
     {},
     false,
     true,
     {2},
     {QStringLiteral("启动2.1升级切换工具")}},
    {"ASwitchToolThatCannotStartRunsTheCompanyFlow",
     "",
     false,
     false,
     TTool::NotRunnable,
     true,
     1,
     {},
     QStringLiteral("ExecuteRet=True"),
     allRegistrations,
     {},
     false,
     true,
     {2},
     {QStringLiteral("启动2.1升级切换工具")}},
    {"WithoutHostCompanyManagerTheCoreEnters",
     "ExecuteType=1;",
     false,
     false,
     TTool::None,
     false,
     1,
     {},
     QStringLiteral("ExecuteType=1;ExecuteRet=True"),
     {},
     {},
     false,
     true,
     {},
     {}},
    {"WithoutHostCompanyManagerACancelledWizardFails",
     "ExecuteType=1;",
     false,
     false,
     TTool::None,
     false,
     0,
     {},
     QStringLiteral("ExecuteType=1;ExecuteRet=False;returncode=1"),
     {},
     {QStringLiteral("软件设置还未完成，是否确认要退出系统？")},
     false,
     false,
     {},
     {}},
    {"AFailedHostFlowShowsItsErrorAndFails",
     "ExecuteType=1;",
     true,
     false,
     TTool::None,
     true,
     1,
     unknownId,
     QStringLiteral("ExecuteType=1;ExecuteRet=False;returncode=1"),
     allRegistrations,
     {QStringLiteral("未找到纳税人识别号为91310000000000009Z的企业。")},
     false,
     false,
     {2},
     {}},
    {"AFailedHostFlowInSpecialModeWithNewStyleStillSucceeds",
     "ExecuteType=1;",
     true,
     true,
     TTool::None,
     true,
     1,
     unknownId,
     QStringLiteral("ExecuteType=1;ExecuteRet=True"),
     allRegistrations,
     {QStringLiteral("未找到纳税人识别号为91310000000000009Z的企业。")},
     false,
     false,
     {2},
     {}},
    {"ACallersTextWithoutTrailingSeparator",
     "ExecuteType=1",
     false,
     false,
     TTool::None,
     true,
     1,
     {},
     QStringLiteral("ExecuteType=1;ExecuteRet=True"),
     allRegistrations,
     {},
     false,
     true,
     {2},
     {}},
    {"AFailureAfterATextWithoutTrailingSeparatorFillsTheRoom",
     "a=1",
     false,
     false,
     TTool::None,
     true,
     1,
     unknownId,
     QStringLiteral("a=1;ExecuteRet=False;returncode=1"),
     allRegistrations,
     {QStringLiteral("未找到纳税人识别号为91310000000000009Z的企业。")},
     false,
     false,
     {2},
     {}},
};
INSTANTIATE_TEST_SUITE_P(Startup, ShowInitSubAppCM, ::testing::ValuesIn(startCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ShowInitSubAppCM, TheModuleKeepsOneSetOfFormsForEveryCall)
{
    StartupHost h;
    h.access->AppEnvironment()->SetNewStyle(false);
    h.addCompany(QStringLiteral("91310000000000001X"));
    EXPECT_EQ(callShowInitSubApp("ExecuteType=1;").toStdString(), "ExecuteType=1;ExecuteRet=True");
    auto companies = THostServices::instance().KPRXCompanyManager();
    const auto branchView = companies->View(TCompanyView::BranchSet);
    const auto officerView = companies->View(TCompanyView::CZYDataCollect);
    ASSERT_NE(branchView, nullptr);
    EXPECT_EQ(callShowInitSubApp("ExecuteType=1;").toStdString(), "ExecuteType=1;ExecuteRet=True");
    EXPECT_EQ(companies->View(TCompanyView::BranchSet), branchView);
    EXPECT_EQ(companies->View(TCompanyView::CZYDataCollect), officerView);
    // The officer data exist: the officer view shows nothing, whichever form serves it.
    EXPECT_FALSE(std::dynamic_pointer_cast<ICZYDataCollectView>(officerView)->Collect());
}

TEST(ShowInitSubAppCM, TheTraceShowsNoTicketTokenOrPassword)
{
    StartupHost h;
    callShowInitSubApp("ExecuteType=0;ticket=TKT-4711;Token=tok9;PassWord=pw33;SBMM=mm55;nsrsbh=913100;");
    EXPECT_TRUE(h.logged(QStringLiteral(
        "ShowInitSubApp_CM 参数：ExecuteType=0;ticket=***;Token=***;PassWord=***;SBMM=***;nsrsbh=913100;")));
    for (const QString& line : h.host.logLines()) {
        for (const char* secret : {"TKT-4711", "tok9", "pw33", "mm55"})
            EXPECT_FALSE(line.contains(QLatin1String(secret))) << line.toStdString();
    }
}

TEST(ShowInitSubAppCM, ANullTextGetsNothingWritten)
{
    StartupHost h;
    ShowInitSubApp_CM(0, 0, nullptr);
    char* none = nullptr;
    ShowInitSubApp_CM(0, 0, &none);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(tessalib::CurrentSplash(), nullptr);
}

struct ModeCase
{
    const char* name;
    bool normalStart;
    bool multiCompany;
    QString callMode;
    QString channel;
    int state;
};

void PrintTo(const ModeCase& c, std::ostream* os)
{
    *os << c.name;
}

class SubAppModeCallbackState : public ::testing::TestWithParam<ModeCase>
{
};

TEST_P(SubAppModeCallbackState, TellsTheHostTheStartState)
{
    const ModeCase& c = GetParam();
    StartupHost h;
    h.access->PlatformManager()->SetValue(QStringLiteral("NormalStart"), c.normalStart);
    h.access->PlatformManager()->SetValue(QStringLiteral("LoginChannel"), c.channel);
    h.access->SysConfig()->SetValue(QStringLiteral("IsMultiCompanyManage"), c.multiCompany);
    h.access->SetCallMode(c.callMode);
    SubAppModeCallback(0);
    QCoreApplication::processEvents();
    EXPECT_EQ(h.mainFrame.statesReceived(), QList<int>{c.state});
}

const ModeCase modeCases[] = {
    {"ChannelNinetyThree", true, true, QStringLiteral("0"), QStringLiteral("93"), 4},
    {"NotANormalStart", false, true, QStringLiteral("0"), QStringLiteral("93"), 2},
    {"NoMultiCompanyManagement", true, false, QStringLiteral("0"), QStringLiteral("93"), 2},
    {"AnExternalCall", true, true, QStringLiteral("1"), QStringLiteral("93"), 2},
    {"AnotherChannel", true, true, QStringLiteral("0"), QStringLiteral("92"), 2},
};
INSTANTIATE_TEST_SUITE_P(Startup, SubAppModeCallbackState, ::testing::ValuesIn(modeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ShowCompMgrTL, WritesTheChannelVisibilityIntoTheRoomLeft)
{
    StartupHost h;
    for (const bool visible : {true, false}) {
        THostServices::instance().KPRXManager()->SetChannelVisible(visible);
        const QByteArray text = "x=1";
        std::vector<char> buffer(static_cast<size_t>(text.size() + ShowCompMgr_TL_ResultRoom + 1), '#');
        std::copy(text.begin(), text.end(), buffer.begin());
        buffer[static_cast<size_t>(text.size())] = '\0';
        char* address = buffer.data();
        ShowCompMgr_TL(0, 0, &address);
        EXPECT_EQ(std::string(address), visible ? "x=1;ChannelCanVisible=1" : "x=1;ChannelCanVisible=0");
    }
}

} // namespace
