#include "tests/host/CompanyStoreSession.h"

#include "host/services/config/TSysConfig.h"
#include "host/services/identity/TIdentityVerification.h"
#include "host/services/store/TCZYManager.h"
#include "host/services/store/TKPRXCompanyManager.h"
#include "host/services/store/TKPRXInfos.h"
#include "host/services/store/TKPRXManager.h"
#include "host/services/store/TKjywrInfo.h"
#include "host/services/store/TKjywrInfoManager.h"
#include "host/services/store/TPlatformManager.h"
#include "host/services/store/TSHCAManager.h"

#include "shell/intf/f_KPRXCompanyMgrIntf.h"
#include "shell/intf/f_SHCAMgrIntf.h"

#include <gtest/gtest.h>

#include <ostream>

#include <functional>

namespace {

// What the module's views and callbacks did, in order.
QStringList seen;

// Views standing in for the module's forms: each writes down its call and answers as told.
class TWelcome : public TInterfacedObject<IWelcomeView>
{
public:
    int ShowWelcome() override
    {
        seen << QStringLiteral("ShowWelcome");
        return 2;
    }
};

class TRegiste : public TInterfacedObject<IRegisteView>
{
public:
    std::function<qint32(std::shared_ptr<IKjywrInfo>&)> answer;
    qint32 ShowRegiste(void*, std::shared_ptr<IKjywrInfo>& Company) override
    {
        seen << QStringLiteral("ShowRegiste");
        return answer(Company);
    }
};

class TLogin : public TInterfacedObject<ILoginViewer>
{
public:
    bool accept = true;
    bool ShowLongin(const QString&) override
    {
        seen << QStringLiteral("ShowLongin");
        return accept;
    }
};

// The company view and both pickers answer the item at index (none for -1).
class TChooser : public TInterfacedObject<ICompanyMgrView, ISelectQYXXView, ISelectBMView>
{
public:
    int index = 0;
    std::shared_ptr<IKjywrInfo> answer(const char* what, const std::shared_ptr<IKjywrInfos>& List)
    {
        seen << QStringLiteral("%1 %2").arg(QLatin1String(what)).arg(List->Count());
        return index < 0 ? nullptr : List->GetItem(index);
    }
    std::shared_ptr<IKjywrInfo> Select(const std::shared_ptr<IKjywrInfos>& List) override
    {
        return answer(lastSelect, List);
    }
    std::shared_ptr<IKjywrInfo> Pick(const std::shared_ptr<IKjywrInfos>& List) override { return answer("Pick", List); }
    const char* lastSelect = "Select";
};

class TOfficer : public TInterfacedObject<ICZYDataCollectView>
{
public:
    bool Collect() override
    {
        seen << QStringLiteral("Collect");
        return true;
    }
};

class TBranch : public TInterfacedObject<IBranchSetView>
{
public:
    bool BranchSet(const std::shared_ptr<IKjywrInfo>& Company) override
    {
        seen << QStringLiteral("BranchSet %1").arg(Company->GetNsrsbh());
        return true;
    }
};

class TPinInput : public TInterfacedObject<IPrivateKeyInputView>
{
public:
    qint32 ShowViewer(const std::shared_ptr<IKjywrInfo>&, QString& Password) override
    {
        seen << QStringLiteral("ShowViewer");
        Password = QStringLiteral("12345678");
        return 0;
    }
};

struct TChecks
{
    std::shared_ptr<TKPRXCheckHandler> handler;
    bool caAnswer = true;
    bool identityAnswer = true;
};

bool caCheck(void* data, bool allowRetry)
{
    auto* checks = static_cast<TChecks*>(data);
    seen
        << QStringLiteral("CACheck %1 pin=%2").arg(allowRetry ? 1 : 0).arg(checks->handler->GetPin().isEmpty() ? 0 : 1);
    return checks->caAnswer;
}

bool identityCheck(void* data, const std::shared_ptr<IKjywrInfo>& company)
{
    seen << QStringLiteral("IdentityCheck %1").arg(company->GetNsrsbh());
    return static_cast<TChecks*>(data)->identityAnswer;
}

void QV_STDCALL modeCallback(quint32)
{
    seen << QStringLiteral("Mode");
}

struct FlowCase
{
    const char* name;
    int companies; // registered as A0, A1 ...
    int departments; // further records of A0, each a filed department
    QString startNsrsbh; // the "nsrsbh" start parameter
    bool passwordOn;
    bool registerViews; // all views but those the case takes away
    bool noRegiste;
    bool noLogin;
    bool noChooser;
    int choice; // of the company view or a picker
    bool loginAccepts;
    qint32 registeAnswer; // 0 registers "N1", 3 cancels
    QString region;
    bool caEnabled;
    bool identityAnswer;
    bool result;
    QStringList calls;
    QString current; // taxpayer id entered; empty: none
    QString failure; // the last error; empty on success
    qint32 loginMode = TIdentityVerification::NoLoginMode; // the identity service's configured mode
};

void PrintTo(const FlowCase& c, std::ostream* os)
{
    *os << c.name;
}

class TCompanyFlowRun : public HostSession, public ::testing::WithParamInterface<FlowCase>
{
};

TEST_P(TCompanyFlowRun, GoesThroughTheRegisteredViews)
{
    const FlowCase& c = GetParam();
    auto& host = THostServices::instance();
    auto companies = host.KPRXCompanyManager();
    auto officers = host.CZYManager();
    access->SysConfig()->SetValue(QStringLiteral("IsMultiCompanyManage"), false);
    access->SysConfig()->SetValue(QStringLiteral("IsCACheckEnabled"), c.caEnabled);
    access->PlatformManager()->SetValue(QStringLiteral("RegionCode"), c.region);
    if (!c.startNsrsbh.isEmpty())
        access->PlatformManager()->SetStartParams({QStringLiteral("nsrsbh=") + c.startNsrsbh});
    for (int i = 0; i < c.companies; ++i) {
        QString message;
        ASSERT_TRUE(
            companies->Register(QStringLiteral("A%1").arg(i), QStringLiteral("企业%1").arg(i), QString(), 1, message));
    }
    for (int i = 0; i < c.departments; ++i) {
        auto record = std::dynamic_pointer_cast<TKjywrInfo>(host.KjywrInfoManager()->NewKjywrInfo());
        record->SetNsrsbh(QStringLiteral("A0"));
        record->SetName(QStringLiteral("部门%1").arg(i));
        record->SetBranchStatus(1);
        record->SetBranchNo(QString::number(i + 1));
        record->SetRegisterMode(1);
        ASSERT_EQ(record->Save(QStringLiteral("SAVETYPE=INSERT;")), 0);
    }
    if (c.loginMode != TIdentityVerification::NoLoginMode) {
        ASSERT_TRUE(host.IdentityVerification()->SetLoginMode(c.loginMode));
    }
    if (c.passwordOn) {
        ASSERT_EQ(officers->SetPassword(QStringLiteral("abc12345")), 0);
        officers->SetLoginPasswordEnabled(true);
        ASSERT_EQ(officers->Save(), 0);
    }

    auto registe = std::make_shared<TRegiste>();
    registe->answer = [&](std::shared_ptr<IKjywrInfo>& company) {
        if (c.registeAnswer == 0) {
            QString message;
            company = companies->Register(QStringLiteral("N1"), QStringLiteral("新企业"), QString(), 1, message);
        }
        return c.registeAnswer;
    };
    auto login = std::make_shared<TLogin>();
    login->accept = c.loginAccepts;
    auto chooser = std::make_shared<TChooser>();
    chooser->index = c.choice;
    if (c.registerViews) {
        companies->SetWelcomeView(std::make_shared<TWelcome>());
        if (!c.noRegiste)
            companies->SetRegisteView(registe);
        if (!c.noLogin)
            companies->SetLoginViewer(login);
        if (!c.noChooser) {
            companies->SetCompanyMgrView(chooser);
            companies->SetSelectQYXXView(chooser);
            companies->SetSelectBMView(chooser);
        }
        companies->SetCZYDataCollectView(std::make_shared<TOfficer>());
        companies->SetBranchSetView(std::make_shared<TBranch>());
        host.SHCAManager()->SetPrivateKeyInputView(std::make_shared<TPinInput>());
        companies->SetModeCallback(reinterpret_cast<void*>(&modeCallback));
    }
    TChecks checks{host.KPRXManager()->CheckHandler(), true, c.identityAnswer};
    if (c.registerViews) {
        checks.handler->SetCACheckCallback(reinterpret_cast<void*>(&caCheck), &checks);
        checks.handler->SetIdentityCheckCallback(reinterpret_cast<void*>(&identityCheck), &checks);
    }

    seen.clear();
    EXPECT_EQ(companies->Execute(nullptr), c.result);
    EXPECT_EQ(seen.join(QStringLiteral(" | ")).toStdString(), c.calls.join(QStringLiteral(" | ")).toStdString());
    const auto current = access->GetCurrentCompany();
    EXPECT_EQ(current ? current->GetNsrsbh().toStdString() : std::string(), c.current.toStdString());
    EXPECT_EQ(companies->GetLastError()->GetMessage().toStdString(), c.failure.toStdString());
    EXPECT_TRUE(checks.handler->GetPin().isEmpty()) << "the PIN is not kept after the check";
}

const FlowCase flowCases[] = {
    {"FirstRunWithoutRegistrationView",
     0,
     0,
     {},
     false,
     true,
     true,
     false,
     false,
     0,
     true,
     0,
     QStringLiteral("00"),
     false,
     true,
     false,
     {QStringLiteral("Mode"), QStringLiteral("ShowWelcome")},
     {},
     QStringLiteral("尚无企业，且注册企业的窗口尚未提供，无法进入企业。")},
    {"FirstRunRegistersAndEnters",
     0,
     0,
     {},
     false,
     true,
     false,
     false,
     false,
     0,
     true,
     0,
     QStringLiteral("00"),
     false,
     true,
     true,
     {QStringLiteral("Mode"), QStringLiteral("ShowWelcome"), QStringLiteral("ShowRegiste"),
      QStringLiteral("IdentityCheck N1"), QStringLiteral("Collect")},
     QStringLiteral("N1"),
     {}},
    {"FirstRunCancelled",
     0,
     0,
     {},
     false,
     true,
     false,
     false,
     false,
     0,
     true,
     3,
     QStringLiteral("00"),
     false,
     true,
     false,
     {QStringLiteral("Mode"), QStringLiteral("ShowWelcome"), QStringLiteral("ShowRegiste")},
     {},
     QStringLiteral("企业注册已取消。")},
    {"NothingRegisteredStillEntersTheOnlyCompany",
     1,
     0,
     {},
     false,
     false,
     false,
     false,
     false,
     0,
     true,
     0,
     QStringLiteral("00"),
     false,
     true,
     true,
     {},
     QStringLiteral("A0"),
     {}},
    {"PasswordOnTheViewerLogsIn",
     1,
     0,
     {},
     true,
     true,
     false,
     false,
     false,
     0,
     true,
     0,
     QStringLiteral("00"),
     false,
     true,
     true,
     {QStringLiteral("Mode"), QStringLiteral("ShowLongin"), QStringLiteral("IdentityCheck A0"),
      QStringLiteral("Collect")},
     QStringLiteral("A0"),
     {}},
    {"PasswordOnTheViewerRefuses",
     1,
     0,
     {},
     true,
     true,
     false,
     false,
     false,
     0,
     false,
     0,
     QStringLiteral("00"),
     false,
     true,
     false,
     {QStringLiteral("Mode"), QStringLiteral("ShowLongin")},
     {},
     QStringLiteral("未登录。")},
    {"PasswordOnWithoutViewerStops",
     1,
     0,
     {},
     true,
     true,
     false,
     true,
     false,
     0,
     true,
     0,
     QStringLiteral("00"),
     false,
     true,
     false,
     {QStringLiteral("Mode")},
     {},
     QStringLiteral("本机已启用登录密码，但登录窗口尚未提供，无法登录。")},
    {"LoginModeOneWithoutPasswordShowsTheViewer",
     1,
     0,
     {},
     false,
     true,
     false,
     false,
     false,
     0,
     true,
     0,
     QStringLiteral("00"),
     false,
     true,
     true,
     {QStringLiteral("Mode"), QStringLiteral("ShowLongin"), QStringLiteral("IdentityCheck A0"),
      QStringLiteral("Collect")},
     QStringLiteral("A0"),
     {},
     1},
    {"LoginModeTwoWithoutViewerStops",
     1,
     0,
     {},
     false,
     true,
     false,
     true,
     false,
     0,
     true,
     0,
     QStringLiteral("00"),
     false,
     true,
     false,
     {QStringLiteral("Mode")},
     {},
     QStringLiteral("本机已设置实名登录，但登录窗口尚未提供，无法登录。"),
     2},
    {"LoginModeZeroWithoutPasswordAsksNothing",
     1,
     0,
     {},
     false,
     true,
     false,
     false,
     false,
     0,
     true,
     0,
     QStringLiteral("00"),
     false,
     true,
     true,
     {QStringLiteral("Mode"), QStringLiteral("IdentityCheck A0"), QStringLiteral("Collect")},
     QStringLiteral("A0"),
     {},
     0},
    {"SeveralTheCompanyViewChooses",
     3,
     0,
     {},
     false,
     true,
     false,
     false,
     false,
     2,
     true,
     0,
     QStringLiteral("00"),
     false,
     true,
     true,
     {QStringLiteral("Mode"), QStringLiteral("Select 3"), QStringLiteral("IdentityCheck A2"),
      QStringLiteral("Collect")},
     QStringLiteral("A2"),
     {}},
    {"SeveralTheCompanyViewClosed",
     3,
     0,
     {},
     false,
     true,
     false,
     false,
     false,
     -1,
     true,
     0,
     QStringLiteral("00"),
     false,
     true,
     false,
     {QStringLiteral("Mode"), QStringLiteral("Select 3")},
     {},
     QStringLiteral("未选择企业。")},
    {"SeveralWithoutViewTakeTheFirst",
     3,
     0,
     {},
     false,
     true,
     false,
     false,
     true,
     2,
     true,
     0,
     QStringLiteral("00"),
     false,
     true,
     true,
     {QStringLiteral("Mode"), QStringLiteral("IdentityCheck A0"), QStringLiteral("Collect")},
     QStringLiteral("A0"),
     {}},
    {"StartParameterNamesTheCompany",
     3,
     0,
     QStringLiteral("A1"),
     false,
     true,
     false,
     false,
     false,
     0,
     true,
     0,
     QStringLiteral("00"),
     false,
     true,
     true,
     {QStringLiteral("Mode"), QStringLiteral("IdentityCheck A1"), QStringLiteral("Collect")},
     QStringLiteral("A1"),
     {}},
    {"StartParameterUnknown",
     2,
     0,
     QStringLiteral("B9"),
     false,
     true,
     false,
     false,
     false,
     0,
     true,
     0,
     QStringLiteral("00"),
     false,
     true,
     false,
     {QStringLiteral("Mode")},
     {},
     QStringLiteral("未找到纳税人识别号为B9的企业。")},
    {"StartParameterOfDepartmentsAsksTheDepartment",
     0,
     2,
     QStringLiteral("A0"),
     false,
     true,
     false,
     false,
     false,
     1,
     true,
     0,
     QStringLiteral("00"),
     false,
     true,
     true,
     {QStringLiteral("Mode"), QStringLiteral("Select 2"), QStringLiteral("IdentityCheck A0"),
      QStringLiteral("Collect")},
     QStringLiteral("A0"),
     {}},
    {"IdentityRefusedStops",
     1,
     0,
     {},
     false,
     true,
     false,
     false,
     false,
     0,
     true,
     0,
     QStringLiteral("00"),
     false,
     false,
     false,
     {QStringLiteral("Mode"), QStringLiteral("IdentityCheck A0")},
     {},
     QStringLiteral("身份校验未通过，无法进入企业。")},
    {"ShanghaiThePinComesFromTheInputView",
     1,
     0,
     {},
     false,
     true,
     false,
     false,
     false,
     0,
     true,
     0,
     QStringLiteral("3100"),
     true,
     true,
     true,
     {QStringLiteral("Mode"), QStringLiteral("ShowViewer"), QStringLiteral("CACheck 1 pin=1"),
      QStringLiteral("IdentityCheck A0"), QStringLiteral("Collect")},
     QStringLiteral("A0"),
     {}},
    {"ElsewhereTheModuleAsksForThePin",
     1,
     0,
     {},
     false,
     true,
     false,
     false,
     false,
     0,
     true,
     0,
     QStringLiteral("00"),
     true,
     true,
     true,
     {QStringLiteral("Mode"), QStringLiteral("CACheck 1 pin=0"), QStringLiteral("IdentityCheck A0"),
      QStringLiteral("Collect")},
     QStringLiteral("A0"),
     {}},
};
INSTANTIATE_TEST_SUITE_P(TCompanyFlow, TCompanyFlowRun, ::testing::ValuesIn(flowCases),
                         [](const auto& info) { return std::string(info.param.name); });

class TCompanyFlowTest : public HostSession
{
};

TEST_F(TCompanyFlowTest, AsksForDepartmentSettingsOfAFiledCompanyWithoutANumber)
{
    auto& host = THostServices::instance();
    auto companies = host.KPRXCompanyManager();
    access->SysConfig()->SetValue(QStringLiteral("IsMultiCompanyManage"), false);
    QString message;
    auto company = companies->Register(QStringLiteral("A0"), QStringLiteral("企业"), QString(), 0, message);
    ASSERT_TRUE(company) << message.toStdString();
    company->SetBranchStatus(1);
    ASSERT_EQ(company->Save(QStringLiteral("SAVETYPE=UPDATE;")), 0);
    companies->SetBranchSetView(std::make_shared<TBranch>());
    seen.clear();
    EXPECT_TRUE(companies->Execute(nullptr));
    EXPECT_EQ(seen.join(QStringLiteral(" | ")).toStdString(), "BranchSet A0");
    // What is not registered is passed over, each with its line in the host log.
    QFile log(THostServices::instance().LogFile());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("no mode callback registered, passed over")));
    EXPECT_TRUE(text.contains(QStringLiteral("no officer view registered, passed over")));
}

// A company registered by the wizard whose last step was never saved (a killed or ended run).
class TCompanyFlowResume : public CompanyStoreSession
{
};

enum class TResume
{
    Finishes, // the view walks the remaining steps: the last one closes the registration
    OkOnly, // answers 0 with the company, but the registration stays open
    OtherCompany, // answers 0 with another company
    Cancels,
    Fails,
};

struct TResumeCase
{
    const char* name;
    bool open;
    bool password;
    bool withView;
    TResume resume;
    bool result;
    QStringList calls;
    QString failure;
};

void PrintTo(const TResumeCase& c, std::ostream* os)
{
    *os << c.name;
}

class RegistrationResume : public TCompanyFlowResume, public ::testing::WithParamInterface<TResumeCase>
{
};

TEST_P(RegistrationResume, RunsTheRemainingStepsBeforeTheCompanyIsEntered)
{
    const TResumeCase& c = GetParam();
    access->SysConfig()->SetValue(QStringLiteral("IsMultiCompanyManage"), false);
    auto company = add(QStringLiteral("A1"));
    auto other = add(QStringLiteral("B1"));
    access->PlatformManager()->SetStartParams({QStringLiteral("nsrsbh=A1")});
    if (c.open) {
        ASSERT_EQ(store()->SetRegistrationOpen(company, true), 0);
    }
    if (c.password) {
        auto officers = THostServices::instance().CZYManager();
        ASSERT_EQ(officers->SetPassword(QStringLiteral("abc12345")), 0);
        officers->SetLoginPasswordEnabled(true);
        ASSERT_EQ(officers->Save(), 0);
    }
    std::shared_ptr<IKjywrInfo> currentWhileShown;
    QStringList switchesWhileShown;
    auto registe = std::make_shared<TRegiste>();
    registe->answer = [&](std::shared_ptr<IKjywrInfo>& answered) -> qint32 {
        currentWhileShown = access->GetCurrentCompany();
        switchesWhileShown = companies()->Calls().filter(QStringLiteral("SwitchCompany"));
        switch (c.resume) {
        case TResume::Finishes:
            EXPECT_EQ(store()->SetRegistrationOpen(currentWhileShown, false), 0);
            answered = currentWhileShown;
            return 0;
        case TResume::OkOnly:
            answered = currentWhileShown;
            return 0;
        case TResume::OtherCompany:
            answered = other;
            return 0;
        case TResume::Cancels:
            return 3;
        case TResume::Fails:
            return -1;
        }
        return -1;
    };
    if (c.withView)
        companies()->SetRegisteView(registe);
    companies()->SetLoginViewer(std::make_shared<TLogin>());
    companies()->SetCZYDataCollectView(std::make_shared<TOfficer>());

    seen.clear();
    companies()->ClearCalls();
    EXPECT_EQ(companies()->Execute(nullptr), c.result);
    EXPECT_EQ(seen.join(QStringLiteral(" | ")).toStdString(), c.calls.join(QStringLiteral(" | ")).toStdString());
    EXPECT_EQ(companies()->GetLastError()->GetMessage(), c.failure);
    const QStringList switches = companies()->Calls().filter(QStringLiteral("SwitchCompany"));
    EXPECT_EQ(switches.size(), c.result ? 1 : 0) << "entered only once its steps were saved";
    const auto current = access->GetCurrentCompany();
    EXPECT_EQ(current ? current->GetId() : 0, c.result ? company->GetId() : 0);
    if (!seen.contains(QStringLiteral("ShowRegiste")))
        return;
    ASSERT_TRUE(currentWhileShown) << "the view finds the company as the current one";
    EXPECT_EQ(currentWhileShown->GetId(), company->GetId());
    EXPECT_TRUE(switchesWhileShown.isEmpty()) << "not switched to before its steps";
    EXPECT_TRUE(hostLog().contains(QStringLiteral("company flow: the registration of A1 did not finish")));
}

const TResumeCase resumeCases[] = {
    {"FinishedIsEnteredAsItIs", false, false, true, TResume::Fails, true, {QStringLiteral("Collect")}, {}},
    {"OpenRunsTheStepsThenEnters",
     true,
     false,
     true,
     TResume::Finishes,
     true,
     {QStringLiteral("ShowRegiste"), QStringLiteral("Collect")},
     {}},
    // The log-in comes first: the steps include setting the password.
    {"OpenAfterTheLogIn",
     true,
     true,
     true,
     TResume::Finishes,
     true,
     {QStringLiteral("ShowLongin"), QStringLiteral("ShowRegiste"), QStringLiteral("Collect")},
     {}},
    {"OpenAnsweredWithoutTheLastStep",
     true,
     false,
     true,
     TResume::OkOnly,
     false,
     {QStringLiteral("ShowRegiste")},
     QStringLiteral("企业注册未完成。")},
    {"OpenAnsweredWithAnotherCompany",
     true,
     false,
     true,
     TResume::OtherCompany,
     false,
     {QStringLiteral("ShowRegiste")},
     QStringLiteral("企业注册未完成。")},
    {"OpenCancelled",
     true,
     false,
     true,
     TResume::Cancels,
     false,
     {QStringLiteral("ShowRegiste")},
     QStringLiteral("企业注册已取消。")},
    {"OpenEndedOtherwise",
     true,
     false,
     true,
     TResume::Fails,
     false,
     {QStringLiteral("ShowRegiste")},
     QStringLiteral("企业注册未完成。")},
    {"OpenWithoutARegistrationView",
     true,
     false,
     false,
     TResume::Fails,
     false,
     {},
     QStringLiteral("企业的注册尚未完成，且注册企业的窗口尚未提供，无法进入企业。")},
};
INSTANTIATE_TEST_SUITE_P(TCompanyFlow, RegistrationResume, ::testing::ValuesIn(resumeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TCompanyFlowResume, AFirstRegistrationLeftOpenIsNotEntered)
{
    auto registe = std::make_shared<TRegiste>();
    // The view answers a company whose last step was never saved.
    registe->answer = [&](std::shared_ptr<IKjywrInfo>& answered) -> qint32 {
        answered = add(QStringLiteral("N1"));
        EXPECT_EQ(store()->SetRegistrationOpen(answered, true), 0);
        return 0;
    };
    companies()->SetRegisteView(registe);
    companies()->ClearCalls();
    EXPECT_FALSE(companies()->Execute(nullptr));
    EXPECT_EQ(companies()->GetLastError()->GetMessage(), QStringLiteral("企业注册未完成。"));
    EXPECT_TRUE(companies()->Calls().filter(QStringLiteral("SwitchCompany")).isEmpty());
}

} // namespace
