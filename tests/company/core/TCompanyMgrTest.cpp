#include "tests/company/core/CoreTestHost.h"

#include "company/core/TCompanyMgr_BJ.h"
#include "company/core/TCompanyMgr_SH.h"
#include "company/core/TCompanyMgr_STD.h"
#include "company/core/TCompanyMgr_ZJ.h"

#include "host/services/TErrorInfo.h"
#include "host/services/TServiceFactory.h"
#include "shell/Exception.h"

#include "company/wizard/TFrmRegisteCompany.h"
#include "tests/common/TestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <ostream>

using coretest::CoreHost;
using coretest::texts;

namespace {

enum class TVariant
{
    STD,
    BJ,
    SH,
    ZJ,
};

TVariant variantOf(TCompanyMgr* manager)
{
    if (dynamic_cast<TCompanyMgr_BJ*>(manager))
        return TVariant::BJ;
    if (dynamic_cast<TCompanyMgr_SH*>(manager))
        return TVariant::SH;
    if (dynamic_cast<TCompanyMgr_ZJ*>(manager))
        return TVariant::ZJ;
    EXPECT_NE(dynamic_cast<TCompanyMgr_STD*>(manager), nullptr);
    return TVariant::STD;
}

template <class Case>
std::string caseName(const ::testing::TestParamInfo<Case>& info)
{
    return info.param.name;
}

bool logged(const CoreHost& h, const QString& text)
{
    for (const QString& line : h.host.logLines()) {
        if (line.contains(text))
            return true;
    }
    return false;
}

// ---- region -------------------------------------------------------------------------------------

struct RegionCase
{
    const char* name;
    QString code;
    TVariant variant;
};

void PrintTo(const RegionCase& c, std::ostream* os)
{
    *os << c.name;
}

class CompanyManagerRegion : public ::testing::TestWithParam<RegionCase>
{
};

TEST_P(CompanyManagerRegion, PicksTheVariantByTheExactCode)
{
    CoreHost h;
    h.setRegion(GetParam().code);
    TCompanyMgr* manager = CompanyManager();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(variantOf(manager), GetParam().variant);
    EXPECT_EQ(manager->RegionCode().toStdString(), GetParam().code.toStdString());
    EXPECT_EQ(CompanyManager(), manager) << "asked twice, the same object";
}

const RegionCase regionCases[] = {
    {"Beijing11", QStringLiteral("11"), TVariant::BJ},
    {"Beijing1100", QStringLiteral("1100"), TVariant::BJ},
    {"Shanghai31", QStringLiteral("31"), TVariant::SH},
    {"Shanghai3100", QStringLiteral("3100"), TVariant::SH},
    {"Zhejiang33", QStringLiteral("33"), TVariant::ZJ},
    {"Zhejiang3300", QStringLiteral("3300"), TVariant::ZJ},
    {"Ningbo3302IsStandard", QStringLiteral("3302"), TVariant::STD},
    {"EmptyIsStandard", QString(), TVariant::STD},
    {"TrailingBlankIsStandard", QStringLiteral("11 "), TVariant::STD},
};
INSTANTIATE_TEST_SUITE_P(TCompanyMgr, CompanyManagerRegion, ::testing::ValuesIn(regionCases), caseName<RegionCase>);

TEST(TCompanyMgr, AFailedCreationKeepsNothingAndTheNextCallTriesAgain)
{
    CoreHost h;
    auto factory = THostServices::instance().Factory();
    factory->SetCreator(IKPRXManager::IID, [] { return std::shared_ptr<IInterface>(); });
    EXPECT_EQ(CompanyManager(), nullptr);
    EXPECT_TRUE(logged(h, QStringLiteral("[CompanyManager]")));

    factory->SetCreator(IKPRXManager::IID, [] { return THostServices::instance().KPRXManager(); });
    TCompanyMgr* manager = CompanyManager();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(CompanyManager(), manager);
}

// ---- callbacks ----------------------------------------------------------------------------------

TEST(TCompanyMgr, HandsTheHostThreeCallbacksAndTakesThemBack)
{
    CoreHost h;
    h.setRegion(QStringLiteral("31"));
    TCompanyMgr* manager = CompanyManager();
    ASSERT_NE(manager, nullptr);
    const auto handler = h.kprx()->CheckHandler();
    const auto info = h.kprx()->CompanyInfo();
    for (const TMethod& method :
         {handler->CACheckCallback(), handler->IdentityCheckCallback(), info->GetSelectCallback()}) {
        EXPECT_NE(method.Code, nullptr);
        EXPECT_EQ(method.Data, manager);
    }

    // The host's call runs the Shanghai check of the manager's own class: it asks for the PIN.
    h.dialogs->pins.clear();
    auto ca = reinterpret_cast<TCACheckProc>(handler->CACheckCallback().Code);
    EXPECT_FALSE(ca(handler->CACheckCallback().Data, true));
    EXPECT_EQ(h.dialogs->calls.filter(QStringLiteral("InputPrivateKeyPassword")).size(), 1);

    // The company selection answers what the picker confirmed.
    auto a = h.addCompany(QStringLiteral("91110000000000001A"), QStringLiteral("甲"));
    auto b = h.addCompany(QStringLiteral("91110000000000002B"), QStringLiteral("乙"));
    auto list = THostServices::instance().KjywrInfoManager()->NewKjywrInfos();
    list->Add(a);
    list->Add(b);
    auto select = reinterpret_cast<TSelectCompanyProc>(info->GetSelectCallback().Code);
    std::shared_ptr<IInterface> chosen = a;
    h.dialogs->pickIndex = 1;
    select(info->GetSelectCallback().Data, list, chosen);
    EXPECT_EQ(chosen, std::static_pointer_cast<IInterface>(list->GetItem(1)));
    h.dialogs->pickIndex = -1;
    select(info->GetSelectCallback().Data, list, chosen);
    EXPECT_EQ(chosen, nullptr);

    ReleaseCompanyManager();
    for (const TMethod& method :
         {handler->CACheckCallback(), handler->IdentityCheckCallback(), info->GetSelectCallback()}) {
        EXPECT_EQ(method.Code, nullptr);
        EXPECT_EQ(method.Data, nullptr);
    }
}

// ---- log-in road --------------------------------------------------------------------------------

struct CallModeCase
{
    const char* name;
    QString mode;
    bool result;
    bool entered;
    QString logLine; // empty: none expected
};

void PrintTo(const CallModeCase& c, std::ostream* os)
{
    *os << c.name;
}

class LogInCallMode : public ::testing::TestWithParam<CallModeCase>
{
};

TEST_P(LogInCallMode, DecidesTheRoad)
{
    const CallModeCase& c = GetParam();
    CoreHost h;
    auto company = h.addCompany(QStringLiteral("91110000000000001A"), QStringLiteral("甲"));
    h.access->PlatformManager()->SetStartParams({QStringLiteral("nsrsbh=91110000000000001A")});
    h.access->SetCallMode(c.mode);
    TCompanyMgr* manager = CompanyManager();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->LogIn(), c.result);
    EXPECT_EQ(manager->LoggedIn(), c.result);
    // The short-cut road enters with the logged-in flag (still false), the external call with 0.
    EXPECT_EQ(texts(h.enterCalls()),
              c.entered ? QStringLiteral("EnterCompany %1 0").arg(company->GetId()).toStdString() : std::string());
    if (!c.logLine.isEmpty()) {
        EXPECT_TRUE(logged(h, c.logLine)) << c.logLine.toStdString();
    }
}

const CallModeCase callModeCases[] = {
    {"ShortCut", QStringLiteral("0"), true, true, QStringLiteral("快捷方式进入所有企业信息：甲(91110000000000001A); ")},
    {"ExternalCall", QStringLiteral("1"), true, true,
     QStringLiteral("第三方调用加载所有企业信息：甲(91110000000000001A); ")},
    {"ModeTwoFails", QStringLiteral("2"), false, false,
     QStringLiteral("*************TCompanyMgr.DoLogIn 调用方式异常【2】*************")},
    {"EmptyModeFails", QString(), false, false,
     QStringLiteral("*************TCompanyMgr.DoLogIn 调用方式异常【】*************")},
};
INSTANTIATE_TEST_SUITE_P(TCompanyMgr, LogInCallMode, ::testing::ValuesIn(callModeCases), caseName<CallModeCase>);

TEST(TCompanyMgr, AFailedBaseInfoEndsTheRoadWithoutAMessage)
{
    CoreHost h;
    h.kprx()->SetInitBaseInfoResult(-1, QStringLiteral("基础信息缺失"));
    TCompanyMgr* manager = CompanyManager();
    ASSERT_NE(manager, nullptr);
    EXPECT_FALSE(manager->LogIn());
    EXPECT_TRUE(h.messages().isEmpty());
    const auto error = std::dynamic_pointer_cast<TErrorInfo>(manager->ErrorInfo());
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->code(), 1);
    EXPECT_EQ(manager->ErrorInfo()->GetMessage().toStdString(), "初始化基础信息失败，请联系服务提供商。");
    EXPECT_TRUE(logged(h, QStringLiteral("TCompanyMgr.DoBeforeLogIn 基础信息缺失")));
}

TEST(TCompanyMgr, AFailedAfterLogInShowsTheHostsErrorAndFails)
{
    CoreHost h;
    h.addCompany(QStringLiteral("91110000000000001A"), QStringLiteral("甲"));
    h.kprx()->SetAfterLogInResult(-1, QStringLiteral("年度数据未就绪"));
    TCompanyMgr* manager = CompanyManager();
    ASSERT_NE(manager, nullptr);
    EXPECT_FALSE(manager->LogIn());
    EXPECT_FALSE(manager->LoggedIn());
    EXPECT_EQ(texts(h.messages()), "初始化失败\n年度数据未就绪");
}

// ---- short-cut road -----------------------------------------------------------------------------

struct ShortCutCase
{
    const char* name;
    int companies;
    bool multiCompany;
    bool tokenStart;
    int dialogAnswer; // the wizard, the multi-company manager or the password form
    bool result;
    QStringList dialogs;
    int enteredIndex; // -1: nothing entered
};

void PrintTo(const ShortCutCase& c, std::ostream* os)
{
    *os << c.name;
}

class ShortCutRoad : public ::testing::TestWithParam<ShortCutCase>
{
};

TEST_P(ShortCutRoad, ChoosesAndEnters)
{
    const ShortCutCase& c = GetParam();
    CoreHost h;
    h.setRegion(QStringLiteral("31")); // the identity check is the host's: its calls show where checks ran
    h.setSys("IsMultiCompanyManage", c.multiCompany);
    h.setSys("IsCACheckEnabled", false);
    QList<std::shared_ptr<TKjywrInfo>> records;
    for (int i = 0; i < c.companies; ++i)
        records << h.addCompany(QStringLiteral("9111000000000000%1X").arg(i + 10), QStringLiteral("企业%1").arg(i));
    if (c.tokenStart) {
        h.enableLoginPassword();
        TCompanyMgr::SetCommandLine({QStringLiteral("qvhost"), QStringLiteral("--Token=abc")});
    }
    h.dialogs->registeAnswer = c.dialogAnswer;
    h.dialogs->companyMgrAnswer = c.dialogAnswer;
    h.dialogs->loginAnswer = c.dialogAnswer;
    TCompanyMgr* manager = CompanyManager();
    ASSERT_NE(manager, nullptr);
    const bool result = manager->DoLogInByShortCut();
    TCompanyMgr::SetCommandLine({QStringLiteral("qvhost")});
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(texts(h.dialogs->calls), texts(c.dialogs));
    const QStringList entered = c.enteredIndex < 0
        ? QStringList{}
        : QStringList{QStringLiteral("EnterCompany %1 0").arg(records.at(c.enteredIndex)->GetId())};
    EXPECT_EQ(texts(h.enterCalls()), texts(entered));
    // Checks run for the company entered by the manager itself, unless the password stood in.
    const bool checked = c.enteredIndex >= 0 && !c.tokenStart;
    EXPECT_EQ(h.kprx()->Calls().filter(QStringLiteral("VerifyIdentity")).size(), checked ? 1 : 0);
    EXPECT_EQ(manager->IsLocalPasswordVerified(), c.tokenStart && c.result);
}

const ShortCutCase shortCutCases[] = {
    {"NoCompanyWizardCancelled", 0, false, false, vcl::mrCancel, false, {QStringLiteral("ShowRegisteCompany")}, -1},
    {"NoCompanyWizardConfirmed", 0, false, false, vcl::mrOk, true, {QStringLiteral("ShowRegisteCompany")}, -1},
    {"OneCompanyIsEntered", 1, false, false, vcl::mrCancel, true, {}, 0},
    {"OneCompanyWithMultiCompanyIsEntered", 1, true, false, vcl::mrCancel, true, {}, 0},
    {"SeveralTheSmallestIdIsEntered", 3, false, false, vcl::mrCancel, true, {}, 0},
    {"SeveralWithMultiCompanyTheManagerDecides",
     3,
     true,
     false,
     vcl::mrOk,
     true,
     {QStringLiteral("ShowCompanyMgr 0")},
     -1},
    {"SeveralWithMultiCompanyCancelled",
     3,
     true,
     false,
     vcl::mrCancel,
     false,
     {QStringLiteral("ShowCompanyMgr 0")},
     -1},
    {"TokenStartAsksThePassword", 1, false, true, vcl::mrOk, true, {QStringLiteral("ShowKPRXLogin")}, 0},
    {"TokenStartPasswordRefused", 1, false, true, vcl::mrCancel, false, {QStringLiteral("ShowKPRXLogin")}, -1},
};
INSTANTIATE_TEST_SUITE_P(TCompanyMgr, ShortCutRoad, ::testing::ValuesIn(shortCutCases), caseName<ShortCutCase>);

TEST(TCompanyMgr, ShortCutEntersTheSmallestIdWhicheverIsListedFirst)
{
    CoreHost h;
    h.setSys("IsMultiCompanyManage", false);
    // Listed by taxpayer id: the company of the smallest id comes second.
    THostServices::instance().KjywrInfoManager()->SetListOrder(TKjywrInfoManager::TListOrder::ByNsrsbh);
    auto first = h.addCompany(QStringLiteral("91110000000000002B"), QStringLiteral("乙"));
    auto second = h.addCompany(QStringLiteral("91110000000000001A"), QStringLiteral("甲"));
    ASSERT_LT(first->GetId(), second->GetId());
    std::shared_ptr<IKjywrInfos> listed;
    ASSERT_EQ(THostServices::instance().KjywrInfoManager()->LoadKjywrInfos(listed, QString(), 1), 0);
    ASSERT_EQ(listed->GetItem(0)->GetId(), second->GetId());
    TCompanyMgr* manager = CompanyManager();
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(manager->DoLogInByShortCut());
    EXPECT_EQ(texts(h.enterCalls()), QStringLiteral("EnterCompany %1 0").arg(first->GetId()).toStdString());
    ASSERT_NE(h.access->GetCurrentCompany(), nullptr);
    EXPECT_EQ(h.access->GetCurrentCompany()->GetId(), first->GetId());
}

// The multi-company manager is handed the company manager itself as what it asks before entering
// and for adding.
TEST(TCompanyMgr, TheMultiCompanyManagerIsHandedTheManagerAsItsCore)
{
    CoreHost h;
    auto company = h.addCompany(QStringLiteral("91110000000000001A"), QStringLiteral("甲"), 0);
    TCompanyMgr* manager = CompanyManager();
    ASSERT_NE(manager, nullptr);
    bool enterable = false;
    h.dialogs->companyMgrAnswer = vcl::mrOk;
    h.dialogs->onCompanyMgr = [&](IMutilCompanyMgrCore& core) {
        core.SetEnterTick(4321);
        enterable = core.CanEnterCompany(company, 0, false);
    };
    EXPECT_TRUE(manager->ShowMutilCompanyMgr());
    EXPECT_EQ(h.dialogs->companyMgrCore, static_cast<IMutilCompanyMgrCore*>(manager));
    EXPECT_EQ(manager->GetEnterTick(), 4321);
    EXPECT_TRUE(enterable) << "a company registered in media mode needs no check";
}

TEST(TCompanyMgr, ShortCutShowsTheHostsRefusalToEnter)
{
    CoreHost h;
    h.addCompany(QStringLiteral("91110000000000001A"), QStringLiteral("甲"));
    h.kprx()->SetEnterRefusal(QStringLiteral("企业数据库已损坏。"));
    TCompanyMgr* manager = CompanyManager();
    ASSERT_NE(manager, nullptr);
    EXPECT_FALSE(manager->DoLogInByShortCut());
    EXPECT_EQ(texts(h.messages()), "企业数据库已损坏。");
}

// ---- external call ------------------------------------------------------------------------------

struct ExternalCase
{
    const char* name;
    QString nsrsbh;
    int others; // companies with other ids
    int matches; // records with the called id (departments when more than one)
    int pickIndex; // the department picker's answer
    bool refuseEnter;
    bool result;
    int enteredIndex; // of the matches; -1: nothing entered
    QStringList dialogs;
    QStringList messages;
};

void PrintTo(const ExternalCase& c, std::ostream* os)
{
    *os << c.name;
}

class ExternalCallRoad : public ::testing::TestWithParam<ExternalCase>
{
};

TEST_P(ExternalCallRoad, FindsOrRegistersTheCompany)
{
    const ExternalCase& c = GetParam();
    CoreHost h;
    h.access->SetCallMode(QStringLiteral("1"));
    for (int i = 0; i < c.others; ++i)
        h.addCompany(QStringLiteral("9131000000000000%1Y").arg(i + 10), QStringLiteral("其他%1").arg(i));
    QList<std::shared_ptr<TKjywrInfo>> matches;
    for (int i = 0; i < c.matches; ++i)
        matches << h.addDepartment(c.nsrsbh, QString::number(i + 1));
    h.dialogs->pickIndex = c.pickIndex;
    if (c.refuseEnter)
        h.kprx()->SetEnterRefusal(QStringLiteral("企业数据库已损坏。"));
    TCompanyMgr* manager = CompanyManager();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->DoLogInByThirdPart(c.nsrsbh), c.result);
    EXPECT_EQ(texts(h.dialogs->calls), texts(c.dialogs));
    EXPECT_EQ(texts(h.messages()), texts(c.messages));
    const QStringList entered = c.enteredIndex < 0 || c.refuseEnter
        ? QStringList{}
        : QStringList{QStringLiteral("EnterCompany %1 0").arg(matches.at(c.enteredIndex)->GetId())};
    if (!c.refuseEnter) {
        EXPECT_EQ(texts(h.enterCalls()), texts(entered));
    }
    if (c.nsrsbh.isEmpty()) {
        EXPECT_TRUE(logged(h, QStringLiteral("TCompanyMgr.DoLogInByThirdPart 传入的纳税人识别号为空。")));
    }
}

const QString calledId = QStringLiteral("91310000000000009Z");
const ExternalCase externalCases[] = {
    {"EmptyIdFailsSilently", QString(), 1, 0, -1, false, false, -1, {}, {}},
    // The refresh asks the host's download service, which this host has not: its error is shown.
    {"NoMatchAmongOthersRefreshWithoutADownloadService",
     calledId,
     2,
     0,
     -1,
     false,
     false,
     -1,
     {},
     {QStringLiteral("未配置下载服务。")}},
    {"OneMatchIsEntered", calledId, 1, 1, -1, false, true, 0, {}, {}},
    {"OneMatchRefusedShowsTheHostsError",
     calledId,
     0,
     1,
     -1,
     true,
     false,
     -1,
     {},
     {QStringLiteral("企业数据库已损坏。")}},
    {"SeveralDepartmentsThePickedOneIsEntered",
     calledId,
     1,
     3,
     1,
     false,
     true,
     1,
     {QStringLiteral("ShowSelectDepartment 3")},
     {}},
    {"SeveralDepartmentsPickerClosed",
     calledId,
     0,
     2,
     -1,
     false,
     false,
     -1,
     {QStringLiteral("ShowSelectDepartment 2")},
     {}},
    {"SeveralDepartmentsPickedButRefused",
     calledId,
     0,
     2,
     0,
     true,
     false,
     -1,
     {QStringLiteral("ShowSelectDepartment 2")},
     {QStringLiteral("企业数据库已损坏。")}},
};
INSTANTIATE_TEST_SUITE_P(TCompanyMgr, ExternalCallRoad, ::testing::ValuesIn(externalCases), caseName<ExternalCase>);

TEST(TCompanyMgr, ExternalCallOfAnUnknownIdRegistersItAndNeedsTheCollectedOfficer)
{
    for (const bool officer : {false, true}) {
        SCOPED_TRACE(officer ? "officer collected" : "no officer");
        CoreHost h;
        if (officer)
            h.storeOfficer();
        TCompanyMgr* manager = CompanyManager();
        ASSERT_NE(manager, nullptr);
        EXPECT_EQ(manager->DoLogInByThirdPart(calledId), officer);
        EXPECT_EQ(texts(h.kprx()->Calls().filter(QStringLiteral("RegisterThirdPartCompany"))),
                  QStringLiteral("RegisterThirdPartCompany %1 0").arg(calledId).toStdString());
        std::shared_ptr<IKjywrInfos> stored;
        ASSERT_EQ(THostServices::instance().KjywrInfoManager()->LoadKjywrInfos(stored, calledId, 1), 0);
        EXPECT_EQ(stored->Count(), 1);
        EXPECT_TRUE(h.dialogs->calls.isEmpty());
    }
}

// ---- entering a company -------------------------------------------------------------------------

// A manager whose certificate check looks at the context it runs in, or throws.
class TContextCheckMgr : public TCompanyMgr_STD
{
public:
    using TCompanyMgr_STD::TCompanyMgr_STD;
    bool DoCACheck(bool AllowRetry) override
    {
        allowRetry = AllowRetry;
        const auto current = GetCurrentCompany();
        seenNsrsbh = current ? current->GetNsrsbh() : QString();
        if (outcome < 0)
            throw Exception(QStringLiteral("证书读取异常"));
        return outcome == 1;
    }
    int outcome = 1; // 1 passes, 0 fails, -1 throws
    bool allowRetry = false;
    QString seenNsrsbh;
};

struct RestoreCase
{
    const char* name;
    int outcome;
    bool result;
};

void PrintTo(const RestoreCase& c, std::ostream* os)
{
    *os << c.name;
}

class CheckEnterCompanyContext : public ::testing::TestWithParam<RestoreCase>
{
};

TEST_P(CheckEnterCompanyContext, PutsTheCurrentCompanyBack)
{
    CoreHost h;
    h.setSys("IsCACheckEnabled", true);
    auto current = h.addCompany(QStringLiteral("91110000000000001A"), QStringLiteral("当前"));
    auto candidate = h.addCompany(QStringLiteral("91110000000000002B"), QStringLiteral("候选"));
    h.access->SetCurrentCompany(current);
    TContextCheckMgr manager(QStringLiteral("00"));
    manager.outcome = GetParam().outcome;
    if (GetParam().outcome < 0) {
        EXPECT_THROW(manager.CheckEnterCompany(candidate, 0, false), Exception);
    } else {
        EXPECT_EQ(manager.CheckEnterCompany(candidate, 0, false), GetParam().result);
    }
    EXPECT_EQ(manager.seenNsrsbh.toStdString(), candidate->GetNsrsbh().toStdString())
        << "the check ran in the candidate's context";
    EXPECT_TRUE(manager.allowRetry);
    EXPECT_EQ(h.access->GetCurrentCompany(), std::static_pointer_cast<IKjywrInfo>(current));
    EXPECT_EQ(current->GetNsrsbh().toStdString(), "91110000000000001A");
    EXPECT_EQ(current->GetName().toStdString(), "当前");
}

const RestoreCase restoreCases[] = {
    {"AfterSuccess", 1, true},
    {"AfterFailure", 0, false},
    {"AfterAnException", -1, false},
};
INSTANTIATE_TEST_SUITE_P(TCompanyMgr, CheckEnterCompanyContext, ::testing::ValuesIn(restoreCases),
                         caseName<RestoreCase>);

struct CanEnterCase
{
    const char* name;
    bool password;
    bool verifiedBefore;
    int loginAnswer;
    qint32 identityCode;
    bool result;
    bool loginShown;
    bool identityChecked;
};

void PrintTo(const CanEnterCase& c, std::ostream* os)
{
    *os << c.name;
}

class CanEnterCompanyCase : public ::testing::TestWithParam<CanEnterCase>
{
};

TEST_P(CanEnterCompanyCase, PasswordOrChecks)
{
    const CanEnterCase& c = GetParam();
    CoreHost h;
    h.setRegion(QStringLiteral("3100"));
    h.setSys("IsCACheckEnabled", false);
    auto company = h.addCompany(QStringLiteral("91310000000000001A"), QStringLiteral("甲"));
    if (c.password)
        h.enableLoginPassword();
    h.kprx()->SetIdentityResult(c.identityCode, QStringLiteral("身份信息不符。"));
    h.dialogs->loginAnswer = c.loginAnswer;
    TCompanyMgr* manager = CompanyManager();
    ASSERT_NE(manager, nullptr);
    if (c.verifiedBefore)
        manager->SetLocalPasswordVerified();
    // Every caller passes mode 0 and does not ask to stop on an identity failure.
    EXPECT_EQ(manager->CanEnterCompany(company, 0, false), c.result);
    EXPECT_EQ(h.dialogs->calls.contains(QStringLiteral("ShowKPRXLogin")), c.loginShown);
    EXPECT_EQ(h.kprx()->Calls().contains(QStringLiteral("VerifyIdentity %1").arg(company->GetId())), c.identityChecked);
}

const CanEnterCase canEnterCases[] = {
    {"PasswordVerifiedSkipsTheChecks", true, true, vcl::mrCancel, -1, true, false, false},
    {"PasswordNotYetGivenIsAskedFirst", true, false, vcl::mrOk, -1, true, true, false},
    {"PasswordRefusedStops", true, false, vcl::mrCancel, 0, false, true, false},
    {"NoPasswordIdentityPasses", false, false, vcl::mrCancel, 0, true, false, true},
    {"NoPasswordIdentityFailureStops", false, false, vcl::mrCancel, -1, false, false, true},
};
INSTANTIATE_TEST_SUITE_P(TCompanyMgr, CanEnterCompanyCase, ::testing::ValuesIn(canEnterCases), caseName<CanEnterCase>);

TEST(TCompanyMgr, RegisterModeZeroNeedsNoCheckAndNoContextSwitch)
{
    CoreHost h;
    h.setSys("IsCACheckEnabled", true);
    auto current = h.addCompany(QStringLiteral("91110000000000001A"), QStringLiteral("当前"));
    auto candidate = h.addCompany(QStringLiteral("91110000000000002B"), QStringLiteral("候选"), 0);
    h.access->SetCurrentCompany(current);
    TContextCheckMgr manager(QStringLiteral("00"));
    manager.outcome = 0;
    EXPECT_TRUE(manager.CheckEnterCompany(candidate, 0, false));
    EXPECT_TRUE(manager.seenNsrsbh.isEmpty()) << "no check ran";
}

// ---- wizard steps and add-company forms ---------------------------------------------------------

struct StepsCase
{
    const char* name;
    QString region;
    bool special;
    bool sbmm;
    bool backup;
    QStringList steps;
};

void PrintTo(const StepsCase& c, std::ostream* os)
{
    *os << c.name;
}

class InitRegisteSteps : public ::testing::TestWithParam<StepsCase>
{
};

TEST_P(InitRegisteSteps, PutsTheVariantsFramesInOrder)
{
    const StepsCase& c = GetParam();
    CoreHost h;
    h.setRegion(c.region);
    h.setSys("IsSpecialMode", c.special);
    h.setSys("IsSBMMMode", c.sbmm);
    h.setSys("IsDBBackupStepEnabled", c.backup);
    TCompanyMgr* manager = CompanyManager();
    ASSERT_NE(manager, nullptr);
    h.dialogs->registeAnswer = vcl::mrOk;
    EXPECT_TRUE(manager->DoRegisteCompany());
    EXPECT_EQ(texts(h.dialogs->wizard.steps), texts(c.steps));
}

const QStringList commonSteps{QStringLiteral("TframeTaxInfo@1"), QStringLiteral("TframeTaxorCollect@2"),
                              QStringLiteral("TframePWDSet@3")};
const StepsCase stepsCases[] = {
    {"Standard", QStringLiteral("00"), false, false, false,
     QStringList{QStringLiteral("TFrameBaseInfo_STD@0")} + commonSteps},
    {"StandardWithBackup", QStringLiteral("00"), false, false, true,
     QStringList{QStringLiteral("TFrameBaseInfo_STD@0")} + commonSteps
         + QStringList{QStringLiteral("TframeDBBackup@4")}},
    {"StandardSBMM", QStringLiteral("00"), false, true, false,
     QStringList{QStringLiteral("TframeBaseInfo_SBMM@0")} + commonSteps},
    {"StandardSpecialMode",
     QStringLiteral("00"),
     true,
     true,
     true,
     {QStringLiteral("TframeTaxInfo@4"), QStringLiteral("ShowTaxInfoOnly")}},
    {"BeijingSpecialMode",
     QStringLiteral("11"),
     true,
     false,
     false,
     {QStringLiteral("TframeTaxInfo@4"), QStringLiteral("ShowTaxInfoOnly")}},
    {"BeijingSBMM", QStringLiteral("1100"), false, true, true,
     QStringList{QStringLiteral("TframeBaseInfo_SBMM@0")} + commonSteps
         + QStringList{QStringLiteral("TframeDBBackup@4")}},
    {"ShanghaiIgnoresSpecialAndSBMM", QStringLiteral("31"), true, true, false,
     QStringList{QStringLiteral("TframeBaseInfo_SH@0")} + commonSteps},
    {"ZhejiangWithBackup", QStringLiteral("33"), true, true, true,
     QStringList{QStringLiteral("TframeBaseInfo_ZJ@0")} + commonSteps
         + QStringList{QStringLiteral("TframeDBBackup@4")}},
};
INSTANTIATE_TEST_SUITE_P(TCompanyMgr, InitRegisteSteps, ::testing::ValuesIn(stepsCases), caseName<StepsCase>);

struct AddCase
{
    const char* name;
    QString region;
    bool sbmm;
    int answer;
    QString form;
};

void PrintTo(const AddCase& c, std::ostream* os)
{
    *os << c.name;
}

class AddCompanyForm : public ::testing::TestWithParam<AddCase>
{
};

TEST_P(AddCompanyForm, IsTheRegionsOrTheDeclarationPasswordForm)
{
    const AddCase& c = GetParam();
    CoreHost h;
    h.setRegion(c.region);
    h.setSys("IsSBMMMode", c.sbmm);
    h.dialogs->newCompanyAnswer = c.answer;
    TCompanyMgr* manager = CompanyManager();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->AddCompany(), c.answer == vcl::mrOk);
    EXPECT_EQ(texts(h.dialogs->calls), (QStringLiteral("ShowNewCompany ") + c.form).toStdString());
}

const AddCase addCases[] = {
    {"StandardRegistered", QStringLiteral("00"), false, vcl::mrOk, QStringLiteral("Tfrm_NewCompany_STD")},
    {"StandardCancelled", QStringLiteral("00"), false, vcl::mrCancel, QStringLiteral("Tfrm_NewCompany_STD")},
    {"StandardSBMM", QStringLiteral("00"), true, vcl::mrOk, QStringLiteral("Tfrm_NewCompany_SBMM")},
    {"BeijingTakesTheStandardForm", QStringLiteral("11"), false, vcl::mrOk, QStringLiteral("Tfrm_NewCompany_STD")},
    {"BeijingSBMM", QStringLiteral("11"), true, vcl::mrCancel, QStringLiteral("Tfrm_NewCompany_SBMM")},
    {"Shanghai", QStringLiteral("31"), false, vcl::mrOk, QStringLiteral("Tfrm_NewCompany_SH")},
    {"ShanghaiSBMM", QStringLiteral("3100"), true, vcl::mrOk, QStringLiteral("Tfrm_NewCompany_SBMM")},
    {"ZhejiangCancelled", QStringLiteral("33"), false, vcl::mrCancel, QStringLiteral("Tfrm_NewCompany_ZJ")},
    {"ZhejiangSBMM", QStringLiteral("3300"), true, vcl::mrOk, QStringLiteral("Tfrm_NewCompany_SBMM")},
};
INSTANTIATE_TEST_SUITE_P(TCompanyMgr, AddCompanyForm, ::testing::ValuesIn(addCases), caseName<AddCase>);

TEST(TCompanyMgr, TheModulesOwnAddFormAnswersWhetherACompanyWasAdded)
{
    CoreHost h;
    SetCompanyDialogs(nullptr); // the module's own dialogs
    TCompanyMgr* manager = CompanyManager();
    ASSERT_NE(manager, nullptr);
    bool formShown = false;
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->isVisible() && qstrcmp(w->metaObject()->className(), "Tfrm_NewCompany_STD") == 0) {
                formShown = true;
                QTest::mouseClick(testsupport::findByName<QAbstractButton>(w, "btnCloseSBMS"), Qt::LeftButton);
            }
        }
    });
    EXPECT_FALSE(manager->AddCompany()) << "closed without adding";
    EXPECT_TRUE(formShown);
    EXPECT_TRUE(h.messages().isEmpty());
    // With no company the road opens the module's registration wizard; cancelled, the log-in fails.
    h.access->UIService()->SetNextConfirmAnswers({true});
    bool wizardShown = false;
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* wizard = qobject_cast<TFrmRegisteCompany*>(w); wizard && wizard->isVisible()) {
                wizardShown = true;
                QTest::mouseClick(testsupport::findByName<QAbstractButton>(wizard, "img_Close"), Qt::LeftButton);
            }
        }
    });
    EXPECT_FALSE(manager->LogIn());
    EXPECT_TRUE(wizardShown);
    EXPECT_FALSE(logged(h, QStringLiteral("TFrmRegisteCompany）”窗口尚未提供")));
}

// ---- password view and operator notice ----------------------------------------------------------

TEST(TCompanyMgr, ShowLogInViewAsksOnlyWhenThePasswordIsOn)
{
    CoreHost h;
    TCompanyMgr* manager = CompanyManager();
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(manager->ShowLogInView());
    EXPECT_TRUE(h.dialogs->calls.isEmpty());
    EXPECT_FALSE(manager->IsLocalPasswordVerified()) << "nothing was verified";

    h.enableLoginPassword();
    h.dialogs->loginAnswer = vcl::mrCancel;
    EXPECT_FALSE(manager->ShowLogInView());
    EXPECT_FALSE(manager->IsLocalPasswordVerified());
    h.dialogs->loginAnswer = vcl::mrOk;
    EXPECT_TRUE(manager->ShowLogInView());
    EXPECT_TRUE(manager->IsLocalPasswordVerified());
    EXPECT_EQ(texts(h.dialogs->calls), "ShowKPRXLogin | ShowKPRXLogin");
}

TEST(TCompanyMgr, OperatorNoticeSavesTheOfficerAndShowsOnlyAFailure)
{
    CoreHost h;
    // Nothing collected: the officer manager refuses to save an empty officer.
    TCompanyMgr::ShowOperatorNotice();
    EXPECT_EQ(texts(h.messages()), "请输入办税人员姓名。");

    h.access->UIService()->ClearMessages();
    h.storeOfficer();
    TCompanyMgr::ShowOperatorNotice();
    EXPECT_TRUE(h.messages().isEmpty());
    EXPECT_EQ(h.czy()->EditState(), 0);
}

} // namespace
