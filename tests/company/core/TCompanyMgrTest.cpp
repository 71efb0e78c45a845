/*
 * Runs the company manager, in its standard, Beijing, Shanghai and Zhejiang forms, against a
 * simulated host and checks which company is entered, which dialogs open and what is shown or
 * logged. The usual path is to build a CoreHost, store companies, set flags and scripted dialog
 * answers, fetch the manager with CompanyManager(), call one of its methods and compare the host's
 * and dialogs' recorded calls as text. Settings such as the region come before the first
 * CompanyManager() call, because the object is kept and handed out again. Parameterised tests read
 * their rows from tables of structs that stand just below them, filled by position, so a new field
 * must be added to the rows in the same place.
 */
#include "tests/company/core/CoreTestHost.h"

#include "company/core/TCompanyMgr_BJ.h"
#include "company/core/TCompanyMgr_SH.h"
#include "company/core/TCompanyMgr_STD.h"
#include "company/core/TCompanyMgr_ZJ.h"

#include "host/services/TErrorInfo.h"
#include "host/services/TServiceFactory.h"
#include "host/services/config/TAppEnvironment.h"
#include "host/services/store/TSHCAManager.h"
#include "host/services/ui/TFileViewer.h"
#include "host/tessalib/TSplashForm.h"
#include "shell/Exception.h"
#include "shell/intf/TessalibIntf.h"

#include "company/wizard/TFrmRegisteCompany.h"
#include "tests/common/TestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

using coretest::CoreHost;
using coretest::texts;

namespace {

// The kinds of manager a region code can lead to, as plain values that a case table can hold and
// compare.
enum class TVariant
{
    STD,
    BJ,
    SH,
    ZJ,
};

// Tells the manager's class by trying casts one after another. The regional classes come before
// the standard one, so a regional class that derived from it would still be reported as regional.
// A null manager or an unrelated class records a test failure, and the function then still returns
// STD.
TVariant variantOf(TCompanyMgr* manager)
{
    if (dynamic_cast<TCompanyMgr_BJ*>(manager))
        return TVariant::BJ;
    if (dynamic_cast<TCompanyMgr_SH*>(manager))
        return TVariant::SH;
    if (dynamic_cast<TCompanyMgr_ZJ*>(manager))
        return TVariant::ZJ;
    // EXPECT rather than ASSERT, since GoogleTest's fatal assertions return without a value and
    // cannot be used in a function that returns one.
    EXPECT_NE(dynamic_cast<TCompanyMgr_STD*>(manager), nullptr);
    return TVariant::STD;
}

// Name generator for the parameterised suites: the case's own name replaces the running index in
// the test's name. GoogleTest takes letters, digits and underscores here and needs the names to be
// unique within one suite, so a new row has to keep to that.
template <class Case>
std::string caseName(const ::testing::TestParamInfo<Case>& info)
{
    return info.param.name;
}

// Searches for the text anywhere within a line, so a test can pass a stable fragment and ignore
// what the log puts around it. An empty text would match the first line there is, so callers have
// to leave the check out when they expect no line.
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

// GoogleTest finds this overload by argument-dependent lookup and uses it when it reports a
// parameter. Without it a failing case would be reported as a dump of the struct's bytes. The
// other case structs have the same overload for the same reason.
void PrintTo(const RegionCase& c, std::ostream* os)
{
    *os << c.name;
}

class CompanyManagerRegion : public ::testing::TestWithParam<RegionCase>
{
};

// The code has to match as a whole. "33" and "3300" give the Zhejiang manager, but "3302" gives
// the standard one, so a prefix does not count; "11 " with its trailing blank is standard too, so
// the code is not trimmed. RegionCode() hands the code back unchanged, blank included.
TEST_P(CompanyManagerRegion, PicksTheVariantByTheExactCode)
{
    CoreHost h;
    // Has to come before CompanyManager(): the manager is created on the first request and kept,
    // as the last check of this test shows, so a later change of region would come too late for
    // the choice of class.
    h.setRegion(GetParam().code);
    TCompanyMgr* manager = CompanyManager();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(variantOf(manager), GetParam().variant);
    // Both sides become std::string so that a mismatch is printed as readable text.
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

// A null answer for one host interface makes the creation fail, which gives a null manager and a
// log line. The second half proves that the failure is not remembered: with a working creator the
// next request builds a manager, and from then on that same object is returned.
TEST(TCompanyMgr, AFailedCreationKeepsNothingAndTheNextCallTriesAgain)
{
    CoreHost h;
    auto factory = THostServices::instance().Factory();
    // The creator answers with an empty pointer, as a host without this interface would.
    factory->SetCreator(IKPRXManager::IID, [] { return std::shared_ptr<IInterface>(); });
    EXPECT_EQ(CompanyManager(), nullptr);
    EXPECT_TRUE(logged(h, QStringLiteral("[CompanyManager]")));

    // Puts a working creator back, one that returns the manager the host services already hold, so
    // the same CoreHost serves the second attempt.
    factory->SetCreator(IKPRXManager::IID, [] { return THostServices::instance().KPRXManager(); });
    TCompanyMgr* manager = CompanyManager();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(CompanyManager(), manager);
}

// ---- callbacks ----------------------------------------------------------------------------------

TEST(TCompanyMgr, HandsTheHostThreeCallbacksAndTakesThemBack)
{
    // The callbacks are pairs of a code address and an instance pointer, and the host calls the
    // code with the instance as its first argument. The test reads the pairs after creation, calls
    // two of them the way the host would, and then checks that releasing the manager empties them.
    CoreHost h;
    h.setRegion(QStringLiteral("31"));
    TCompanyMgr* manager = CompanyManager();
    ASSERT_NE(manager, nullptr);
    // Both objects stay held until the end, so the loop after ReleaseCompanyManager() reads the
    // same callback slots as the first one.
    const auto handler = h.kprx()->CheckHandler();
    const auto info = h.kprx()->CompanyInfo();
    for (const TMethod& method :
         {handler->CACheckCallback(), handler->IdentityCheckCallback(), info->GetSelectCallback()}) {
        EXPECT_NE(method.Code, nullptr);
        EXPECT_EQ(method.Data, manager);
    }

    // The host's call runs the Shanghai check of the manager's own class: it asks for the PIN.
    h.dialogs->pins.clear();
    // Code is an untyped address, so the cast has to name the exact signature the manager
    // registered; another one would be undefined behaviour. The list of PINs has just been
    // emptied, so the single prompt gets no answer and the check returns false.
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
    // Works as input and output: it starts as the first company, so finding the second one
    // afterwards proves that the callback replaced it.
    std::shared_ptr<IInterface> chosen = a;
    h.dialogs->pickIndex = 1;
    select(info->GetSelectCallback().Data, list, chosen);
    // Compared with the list's own second item, not with b, because the picker's index counts rows
    // of the list. The cast brings both pointers to the same base type before their addresses are
    // compared.
    EXPECT_EQ(chosen, std::static_pointer_cast<IInterface>(list->GetItem(1)));
    h.dialogs->pickIndex = -1;
    // At this point chosen still holds the company of the previous call, so a null result means
    // that the closed picker cleared it rather than left it alone.
    select(info->GetSelectCallback().Data, list, chosen);
    EXPECT_EQ(chosen, nullptr);

    // Releasing has to clear both halves of each pair. The host's objects outlive the manager
    // here, and a pair left in place would let the host call into a released object.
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

// LogIn() picks its road by the call mode: "0" is the short-cut road, "1" the external call, and
// the other two modes tried end in a log line and a false result. LoggedIn() has to agree with
// what LogIn() returned in each case.
TEST_P(LogInCallMode, DecidesTheRoad)
{
    const CallModeCase& c = GetParam();
    CoreHost h;
    auto company = h.addCompany(QStringLiteral("91110000000000001A"), QStringLiteral("甲"));
    // The external call takes its company from this start parameter, while the short-cut road
    // looks for QYSBH, does not find it and goes on with the one stored company. One set-up
    // therefore serves both roads.
    h.access->PlatformManager()->SetStartParams({QStringLiteral("nsrsbh=91110000000000001A")});
    h.access->SetCallMode(c.mode);
    TCompanyMgr* manager = CompanyManager();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->LogIn(), c.result);
    EXPECT_EQ(manager->LoggedIn(), c.result);
    // The short-cut road enters with the logged-in flag (still false), the external call with 0.
    EXPECT_EQ(texts(h.enterCalls()),
              c.entered ? QStringLiteral("EnterCompany %1 0").arg(company->GetId()).toStdString() : std::string());
    // Guards against an empty text, which logged() would find in any line.
    if (!c.logLine.isEmpty()) {
        EXPECT_TRUE(logged(h, c.logLine)) << c.logLine.toStdString();
    }
}

// The trace quotes the mode it was given between the brackets, so "2" shows as 【2】 and the empty
// mode as 【】. The two working roads trace the stored companies as name(id) followed by a semicolon
// and a blank, including after the last one.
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

// When the host cannot prepare its base information, its own text goes to the log, and the manager
// keeps an error with code 1 and a general wording. LogIn() shows nothing itself, so whoever calls
// it has to read ErrorInfo() to tell the user why it failed.
TEST(TCompanyMgr, AFailedBaseInfoEndsTheRoadWithoutAMessage)
{
    CoreHost h;
    h.kprx()->SetInitBaseInfoResult(-1, QStringLiteral("基础信息缺失"));
    TCompanyMgr* manager = CompanyManager();
    ASSERT_NE(manager, nullptr);
    EXPECT_FALSE(manager->LogIn());
    EXPECT_TRUE(h.messages().isEmpty());
    // The code is read from the concrete class, so the interface pointer is cast down first. The
    // assertion stops the test before a failed cast would be dereferenced.
    const auto error = std::dynamic_pointer_cast<TErrorInfo>(manager->ErrorInfo());
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->code(), 1);
    EXPECT_EQ(manager->ErrorInfo()->GetMessage().toStdString(), "初始化基础信息失败，请联系服务提供商。");
    EXPECT_TRUE(logged(h, QStringLiteral("TCompanyMgr.DoBeforeLogIn 基础信息缺失")));
}

// Here the base information is fine and a company is stored, so it is the step after the log-in
// that fails. Unlike a base information failure this one is shown: a fixed first line and the
// host's text on the second. LoggedIn() must stay false as well.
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
    // Matters only with several companies: one stored company is entered directly whether this is
    // on or off.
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

// The road depends on the number of stored companies. None opens the registration wizard, one is
// entered, and several lead to the smallest id or, with multi-company management on, to that
// dialog. A start with a token on the command line asks for the log-in password before the company
// is entered, and a refusal ends the road.
TEST_P(ShortCutRoad, ChoosesAndEnters)
{
    const ShortCutCase& c = GetParam();
    CoreHost h;
    h.setRegion(QStringLiteral("31")); // the identity check is the host's: its calls show where checks ran
    h.setSys("IsMultiCompanyManage", c.multiCompany);
    // With the certificate check off, the identity check is what remains, and it can be counted
    // through the host's VerifyIdentity calls.
    h.setSys("IsCACheckEnabled", false);
    QList<std::shared_ptr<TKjywrInfo>> records;
    // Adding 10 keeps the number two digits wide, so the ids are equally long: three companies end
    // in 10X, 11X and 12X. The records are kept in creation order, which is what enteredIndex
    // counts in.
    for (int i = 0; i < c.companies; ++i)
        records << h.addCompany(QStringLiteral("9111000000000000%1X").arg(i + 10), QStringLiteral("企业%1").arg(i));
    // A token start needs both parts: a log-in password that is switched on and the --Token
    // argument.
    if (c.tokenStart) {
        h.enableLoginPassword();
        TCompanyMgr::SetCommandLine({QStringLiteral("qvhost"), QStringLiteral("--Token=abc")});
    }
    // One answer goes to all three dialogs, which is enough because no row opens more than one. In
    // rows without a dialog the answer is mrCancel, so a true result there cannot come from a
    // dialog.
    h.dialogs->registeAnswer = c.dialogAnswer;
    h.dialogs->companyMgrAnswer = c.dialogAnswer;
    h.dialogs->loginAnswer = c.dialogAnswer;
    TCompanyMgr* manager = CompanyManager();
    ASSERT_NE(manager, nullptr);
    const bool result = manager->DoLogInByShortCut();
    // The command line is set through the class and not on this manager, so it is put back to a
    // plain start before the checks. Left in place, the token could turn a later test into a token
    // start.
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
    // The mark is set by a confirmed password form alone. A refused form leaves it false, and so
    // does a start without a token, even though the log-in itself succeeds.
    EXPECT_EQ(manager->IsLocalPasswordVerified(), c.tokenStart && c.result);
}

// Two rows are true with nothing entered: the confirmed wizard and the confirmed multi-company
// manager. In both, the road takes the dialog's answer as its result and makes no EnterCompany
// call of its own.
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

// Separates "smallest id" from "first in the list", which are the same record when companies are
// listed in the order of their ids. Sorting by taxpayer id puts 甲, stored second, ahead of 乙, and
// the road must still enter 乙.
TEST(TCompanyMgr, ShortCutEntersTheSmallestIdWhicheverIsListedFirst)
{
    CoreHost h;
    h.setSys("IsMultiCompanyManage", false);
    // Listed by taxpayer id: the company of the smallest id comes second.
    THostServices::instance().KjywrInfoManager()->SetListOrder(TKjywrInfoManager::TListOrder::ByNsrsbh);
    auto first = h.addCompany(QStringLiteral("91110000000000002B"), QStringLiteral("乙"));
    auto second = h.addCompany(QStringLiteral("91110000000000001A"), QStringLiteral("甲"));
    // This and the check of the first listed item are preconditions. If the ids or the list order
    // came out otherwise, the test would pass without proving anything, so it stops here instead.
    ASSERT_LT(first->GetId(), second->GetId());
    std::shared_ptr<IKjywrInfos> listed;
    ASSERT_EQ(THostServices::instance().KjywrInfoManager()->LoadKjywrInfos(listed, QString(), 1), 0);
    ASSERT_EQ(listed->GetItem(0)->GetId(), second->GetId());
    TCompanyMgr* manager = CompanyManager();
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(manager->DoLogInByShortCut());
    EXPECT_EQ(texts(h.enterCalls()), QStringLiteral("EnterCompany %1 0").arg(first->GetId()).toStdString());
    // Entering also has to make the company the current one, not just send the call to the host.
    ASSERT_NE(h.access->GetCurrentCompany(), nullptr);
    EXPECT_EQ(h.access->GetCurrentCompany()->GetId(), first->GetId());
}

// The multi-company manager is handed the company manager itself as what it asks before entering
// and for adding.
TEST(TCompanyMgr, TheMultiCompanyManagerIsHandedTheManagerAsItsCore)
{
    CoreHost h;
    // The last argument is register mode 0, the media mode, for which the manager lets a company
    // be entered without a check.
    auto company = h.addCompany(QStringLiteral("91110000000000001A"), QStringLiteral("甲"), 0);
    TCompanyMgr* manager = CompanyManager();
    ASSERT_NE(manager, nullptr);
    bool enterable = false;
    h.dialogs->companyMgrAnswer = vcl::mrOk;
    // Stands for the dialog while it is open and uses the interface it was handed. The lambda
    // refers to local variables of the test, which works because ShowMutilCompanyMgr() calls it
    // before returning.
    h.dialogs->onCompanyMgr = [&](IMutilCompanyMgrCore& core) {
        core.SetEnterTick(4321);
        enterable = core.CanEnterCompany(company, 0, false);
    };
    EXPECT_TRUE(manager->ShowMutilCompanyMgr());
    // The cast gives the address of the interface part inside the manager. With several base
    // classes that can differ from the address of the object, so comparing untyped addresses could
    // fail for the right object.
    EXPECT_EQ(h.dialogs->companyMgrCore, static_cast<IMutilCompanyMgrCore*>(manager));
    // The value written through the interface is read back from the manager, which proves that the
    // dialog worked on the real object and not on a copy.
    EXPECT_EQ(manager->GetEnterTick(), 4321);
    EXPECT_TRUE(enterable) << "a company registered in media mode needs no check";
}

// A refused entry makes the road fail, and the host's text is shown as it is, without the extra
// first line that a failure after the log-in gets.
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

// ---- the QYSBH switch and the entering splash of the short-cut road ----------------------------

struct QysbhCase
{
    const char* name;
    QStringList startParams;
    // Expected to change who decides the entry but not the switch: the platform is switched before
    // the multi-company manager opens.
    bool multiCompany;
    QString switchedTo; // the platform's taxpayer id after the road; empty: none
    bool traced; // the refusal's trace line
};

void PrintTo(const QysbhCase& c, std::ostream* os)
{
    *os << c.name;
}

class ShortCutQysbh : public ::testing::TestWithParam<QysbhCase>
{
};

// A QYSBH start parameter switches the platform to that taxpayer id on the way, apart from the
// choice of company. An id the platform refuses leaves a trace line and no message check fails the
// road: the result is true in every row.
TEST_P(ShortCutQysbh, SwitchesThePlatformAndOnlyTracesARefusal)
{
    const QysbhCase& c = GetParam();
    CoreHost h;
    h.setSys("IsMultiCompanyManage", c.multiCompany);
    auto first = h.addCompany(QStringLiteral("91110000000000001A"), QStringLiteral("甲"));
    h.addCompany(QStringLiteral("91110000000000002B"), QStringLiteral("乙"));
    h.access->PlatformManager()->SetStartParams(c.startParams);
    h.dialogs->companyMgrAnswer = vcl::mrOk;
    TCompanyMgr* manager = CompanyManager();
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(manager->DoLogInByShortCut()) << "the switch decides nothing";
    // Stays empty when no switch took place, whether none was tried or the platform refused it.
    // The trace line checked next tells these two apart.
    EXPECT_EQ(h.access->PlatformManager()->CurrentNsrsbh().toStdString(), c.switchedTo.toStdString());
    EXPECT_EQ(logged(h, QStringLiteral("TCompanyMgr.DoLogInByShortCut 切换企业信息失败，可能原因数据库异常")),
              c.traced);
    // The company entered is still the road's own choice (or the multi-company manager's).
    EXPECT_EQ(texts(h.enterCalls()),
              c.multiCompany ? std::string() : QStringLiteral("EnterCompany %1 0").arg(first->GetId()).toStdString());
}

// A successful switch goes to 乙, while the road without the multi-company manager still enters 甲,
// the smaller id, so the switch and the entry cannot be mistaken for each other. With no start
// parameters at all nothing is tried, and therefore nothing is traced.
const QysbhCase qysbhCases[] = {
    {"NoStartParametersNoSwitch", {}, false, QString(), false},
    {"KnownIdIsSwitchedTo",
     {QStringLiteral("QYSBH=91110000000000002B")},
     false,
     QStringLiteral("91110000000000002B"),
     false},
    {"NameOfAnyCase", {QStringLiteral("qysbh=91110000000000002B")}, false, QStringLiteral("91110000000000002B"), false},
    {"BeforeTheMultiCompanyManager",
     {QStringLiteral("QYSBH=91110000000000002B")},
     true,
     QStringLiteral("91110000000000002B"),
     false},
    {"UnknownIdIsOnlyTraced", {QStringLiteral("QYSBH=91110000000000009Z")}, false, QString(), true},
    // The first start parameter without QYSBH: the empty id goes to the platform, which refuses it.
    {"NoQysbhSwitchesToNothingAndTraces", {QStringLiteral("nsrsbh=91110000000000002B")}, false, QString(), true},
};
INSTANTIATE_TEST_SUITE_P(TCompanyMgr, ShortCutQysbh, ::testing::ValuesIn(qysbhCases), caseName<QysbhCase>);

struct EnterSplashCase
{
    const char* name;
    bool refuse;
    QStringList seen; // what showed at the host's EnterCompany and at each message, with the splash
};

void PrintTo(const EnterSplashCase& c, std::ostream* os)
{
    *os << c.name;
}

class ShortCutEnterSplash : public ::testing::TestWithParam<EnterSplashCase>
{
};

// The splash's text while it is on the screen; "-" when none is.
QString splashShown()
{
    // The pointer is null once the splash is closed, and a splash that exists but is hidden counts
    // as none.
    TSplashForm* splash = tessalib::CurrentSplash();
    return splash && splash->isVisible() ? splash->statusText() : QStringLiteral("-");
}

// The start-up splash is already up when the road begins. The road has to change its text before
// the host enters the company and has to close it on success and on refusal alike.
TEST_P(ShortCutEnterSplash, ShowsWhileTheHostEntersAndClosesAfterwards)
{
    const EnterSplashCase& c = GetParam();
    CoreHost h;
    h.addCompany(QStringLiteral("91110000000000001A"), QStringLiteral("甲"));
    if (c.refuse)
        h.kprx()->SetEnterRefusal(QStringLiteral("企业数据库已损坏。"));
    QStringList seen;
    // Both observers append to one list, so the comparison covers the order of entry and message
    // as well as the splash text at each moment.
    h.kprx()->SetEnterObserver([&](const std::shared_ptr<IKjywrInfo>&) { seen << "EnterCompany " + splashShown(); });
    h.access->UIService()->SetObserver([&](const TUIMessage& m) { seen << m.text + " " + splashShown(); });
    // The start-up's splash is up when the road begins.
    SplashStatus(QStringLiteral("正在初始化，请稍后..."));
    TCompanyMgr* manager = CompanyManager();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->DoLogInByShortCut(), !c.refuse);
    // The observers hold references to the local list, so they are removed before it goes out of
    // scope; a later call would otherwise write to a destroyed object.
    h.access->UIService()->SetObserver({});
    h.kprx()->SetEnterObserver({});
    EXPECT_EQ(texts(seen), texts(c.seen));
    EXPECT_EQ(tessalib::CurrentSplash(), nullptr) << "closed on every way out";
    // Tidies up when the check above has failed, so that a splash left open does not stay for the
    // next test.
    CloseSplash();
}

const EnterSplashCase enterSplashCases[] = {
    {"Entered", false, {QStringLiteral("EnterCompany 正在进入企业，请稍后...")}},
    // The host's refusal is shown before the splash goes.
    {"Refused",
     true,
     {QStringLiteral("EnterCompany 正在进入企业，请稍后..."),
      QStringLiteral("企业数据库已损坏。 正在进入企业，请稍后...")}},
};
INSTANTIATE_TEST_SUITE_P(TCompanyMgr, ShortCutEnterSplash, ::testing::ValuesIn(enterSplashCases),
                         caseName<EnterSplashCase>);

// ---- the special mode's short-cut road ---------------------------------------------------------

enum class TCurrent
{
    None,
    Listed, // the stored company of the larger id
    NotListed, // a company the framework holds that has no record in the store
};

struct SpecialCase
{
    const char* name;
    bool special;
    TCurrent current;
    bool hostRefuses; // the host cannot switch to the company it registers
    int wizardAnswer;
    bool result;
    QStringList registered; // RegisterThirdPartCompany calls
    QStringList dialogs;
    QStringList messages;
    int enteredIndex; // 0 the smaller id, 1 the larger; -1 nothing entered
};

void PrintTo(const SpecialCase& c, std::ostream* os)
{
    *os << c.name;
}

class ShortCutSpecialMode : public ::testing::TestWithParam<SpecialCase>
{
};

const QString unlistedId = QStringLiteral("91110000000000007G");

// In the special mode the road starts from the current company. Without one it fails with no
// dialog and no message. If the store has a record for it, that record is entered; if not, the
// host registers the company and the wizard opens. Outside the mode the smallest id is entered as
// usual.
TEST_P(ShortCutSpecialMode, NeedsTheCurrentCompanyAndRegistersOneWithoutAListEntry)
{
    const SpecialCase& c = GetParam();
    CoreHost h;
    h.setSys("IsSpecialMode", c.special);
    h.setSys("IsMultiCompanyManage", false);
    const QList<std::shared_ptr<TKjywrInfo>> records{
        h.addCompany(QStringLiteral("91110000000000001A"), QStringLiteral("甲")),
        h.addCompany(QStringLiteral("91110000000000002B"), QStringLiteral("乙"))};
    if (c.current == TCurrent::Listed) {
        h.access->SetCurrentCompany(records.at(1));
    } else if (c.current == TCurrent::NotListed) {
        // Created by the manager of records but not added through the host's helper, so the
        // store's list has no entry with this taxpayer id.
        auto outside =
            std::dynamic_pointer_cast<TKjywrInfo>(THostServices::instance().KjywrInfoManager()->NewKjywrInfo());
        outside->SetNsrsbh(unlistedId);
        outside->SetName(QStringLiteral("丙"));
        h.access->SetCurrentCompany(outside);
    }
    if (c.hostRefuses)
        h.companies()->FailNextSwitches(1);
    h.dialogs->registeAnswer = c.wizardAnswer;
    TCompanyMgr* manager = CompanyManager();
    ASSERT_NE(manager, nullptr);

    EXPECT_EQ(manager->DoLogInByShortCut(), c.result);
    EXPECT_EQ(texts(h.kprx()->Calls().filter(QStringLiteral("RegisterThirdPartCompany"))), texts(c.registered));
    EXPECT_EQ(texts(h.dialogs->calls), texts(c.dialogs));
    EXPECT_EQ(texts(h.messages()), texts(c.messages));
    const QStringList entered = c.enteredIndex < 0
        ? QStringList{}
        : QStringList{QStringLiteral("EnterCompany %1 0").arg(records.at(c.enteredIndex)->GetId())};
    EXPECT_EQ(texts(h.enterCalls()), texts(entered));
    // This also covers the row where the host refuses: the id and name were handed over before the
    // switch failed, so they can be read there too.
    if (!c.registered.isEmpty()) {
        // The host is handed the current company's id and name, and no extra value.
        const auto info = h.kprx()->CompanyInfo();
        EXPECT_EQ(info->Nsrsbh().toStdString(), unlistedId.toStdString());
        EXPECT_EQ(info->Name().toStdString(), "丙");
        EXPECT_EQ(info->Extra(), nullptr);
    }
    // Looked at only when the wizard was expected, because without it there are no recorded steps
    // to compare.
    if (c.dialogs.contains(QStringLiteral("ShowRegisteCompany"))) {
        // The special mode's wizard: its single tax-information step.
        EXPECT_EQ(texts(h.dialogs->wizard.steps), "TframeTaxInfo@4 | ShowTaxInfoOnly");
    }
}

// Built from unlistedId, which has to stand above it: objects at namespace scope are initialised
// in the order in which one source file defines them. The table below depends on this list in the
// same way.
const QStringList registeredUnlisted{QStringLiteral("RegisterThirdPartCompany %1 0").arg(unlistedId)};
const SpecialCase specialCases[] = {
    {"NoCurrentCompanyEndsTheRoad", true, TCurrent::None, false, vcl::mrOk, false, {}, {}, {}, -1},
    // Only the current company's records are listed: the other, of the smaller id, is not taken.
    {"TheCurrentCompanysRecordIsEntered", true, TCurrent::Listed, false, vcl::mrOk, true, {}, {}, {}, 1},
    {"OutsideTheModeTheCurrentCompanyDecidesNothing", false, TCurrent::Listed, false, vcl::mrOk, true, {}, {}, {}, 0},
    {"NoListEntryRegistersThenTheWizardConfirms",
     true,
     TCurrent::NotListed,
     false,
     vcl::mrOk,
     true,
     registeredUnlisted,
     {QStringLiteral("ShowRegisteCompany")},
     {},
     -1},
    // Once the host registered it, a wizard that is not confirmed leaves the road's result true.
    {"NoListEntryRegisteredTheWizardCancelled",
     true,
     TCurrent::NotListed,
     false,
     vcl::mrCancel,
     true,
     registeredUnlisted,
     {QStringLiteral("ShowRegisteCompany")},
     {},
     -1},
    {"NoListEntryTheHostRefusesShowsItsError",
     true,
     TCurrent::NotListed,
     true,
     vcl::mrOk,
     false,
     registeredUnlisted,
     {},
     {QStringLiteral("切换企业失败：企业环境初始化未完成。")},
     -1},
};
INSTANTIATE_TEST_SUITE_P(TCompanyMgr, ShortCutSpecialMode, ::testing::ValuesIn(specialCases), caseName<SpecialCase>);

// ---- external call ------------------------------------------------------------------------------

struct ExternalCase
{
    const char* name;
    QString nsrsbh;
    int others; // companies with other ids
    int matches; // records with the called id (departments when more than one)
    // Starts at 0 for the first row; -1 means that the picker was closed without a choice.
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

// Looks the called taxpayer id up among the stored records. One match is entered directly, several
// are departments of one taxpayer and go to the picker, and no match among other companies leads
// to a refresh. An empty id ends the road with a log line and no message.
TEST_P(ExternalCallRoad, FindsOrRegistersTheCompany)
{
    const ExternalCase& c = GetParam();
    CoreHost h;
    h.access->SetCallMode(QStringLiteral("1"));
    for (int i = 0; i < c.others; ++i)
        h.addCompany(QStringLiteral("9131000000000000%1Y").arg(i + 10), QStringLiteral("其他%1").arg(i));
    QList<std::shared_ptr<TKjywrInfo>> matches;
    // The records share the called id and differ in the department, named 1, 2, 3, which is what
    // makes them several matches and not several companies.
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
    // Left out when the host refuses; there the false result and the shown message carry the
    // check.
    if (!c.refuseEnter) {
        EXPECT_EQ(texts(h.enterCalls()), texts(entered));
    }
    if (c.nsrsbh.isEmpty()) {
        EXPECT_TRUE(logged(h, QStringLiteral("TCompanyMgr.DoLogInByThirdPart 传入的纳税人识别号为空。")));
    }
}

// Ends in Z while the other companies' ids end in Y, so an unrelated record can never match it by
// accident.
const QString calledId = QStringLiteral("91310000000000009Z");
// In the picked row, three departments with picker answer 1 open "ShowSelectDepartment 3" and
// enter matches.at(1), the second one. The count in that call covers the matches alone: the one
// unrelated company stored in that row is not offered.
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

// With an empty store the unknown id goes straight to registration, while the table above shows
// that other stored companies lead to a refresh instead. The result follows the officer alone, yet
// the company is registered and stored in both rounds, so a false result does not undo the
// registration.
TEST(TCompanyMgr, ExternalCallOfAnUnknownIdRegistersItAndNeedsTheCollectedOfficer)
{
    for (const bool officer : {false, true}) {
        SCOPED_TRACE(officer ? "officer collected" : "no officer");
        // Built inside the loop, so each round has its own host and the company registered in the
        // first is not expected in the second: one stored record is the right count both times.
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

// The host's officer manager with the answers of Validate and Save set: the substitute's own answer
// only 0 or -1, and the road tells -1 from any other answer.
class TOfficerAnswers : public TInterfacedObject<ICZYManager>
{
public:
    // Wraps the real manager, so whatever has no preset answer still follows the host's own rules.
    explicit TOfficerAnswers(std::shared_ptr<ICZYManager> real)
        : m_real(std::move(real))
    {
    }
    QString GetOfficerName() override { return m_real->GetOfficerName(); }
    QString GetSavedPassword() override { return m_real->GetSavedPassword(); }
    bool IsLoginPasswordEnabled() override { return m_real->IsLoginPasswordEnabled(); }
    void SetName(const QString& S) override { m_real->SetName(S); }
    void SetMobile(const QString& S) override { m_real->SetMobile(S); }
    void SetPhone(const QString& S) override { m_real->SetPhone(S); }
    void SetPosition(const QString& S) override { m_real->SetPosition(S); }
    void SetAddress(const QString& S) override { m_real->SetAddress(S); }
    void SetLoginPasswordEnabled(bool Value) override { m_real->SetLoginPasswordEnabled(Value); }
    bool GetRememberPassword() override { return m_real->GetRememberPassword(); }
    void SetRememberPassword(bool Value) override { m_real->SetRememberPassword(Value); }
    // Recorded and passed on: the order of the edit state, validation and save is part of what the
    // tests check.
    void SetEditState(qint32 State) override
    {
        calls << QStringLiteral("SetEditState %1").arg(State);
        m_real->SetEditState(State);
    }
    std::shared_ptr<IErrorInfo> GetLastError() override { return m_real->GetLastError(); }
    QString GetPositionList() override { return m_real->GetPositionList(); }
    qint32 SetPassword(const QString& S) override { return m_real->SetPassword(S); }
    qint32 CheckPasswordRules(const QString& S) override { return m_real->CheckPasswordRules(S); }
    // A preset answer replaces the real save altogether, so nothing reaches the host's stored
    // officer. That is why a case can succeed and still find the old address in the store.
    qint32 Save() override
    {
        calls << QStringLiteral("Save");
        return saveAnswer ? *saveAnswer : m_real->Save();
    }
    // With a preset answer FieldName is left as the caller passed it, since the real validation
    // does not run.
    qint32 Validate(QString& FieldName) override
    {
        calls << QStringLiteral("Validate");
        return validateAnswer ? *validateAnswer : m_real->Validate(FieldName);
    }
    qint32 VerifyPassword(const QString& S) override { return m_real->VerifyPassword(S); }

    // Empty means that the real manager is asked. A plain number could not express that, because 0
    // and -1 are both real answers.
    std::optional<qint32> validateAnswer;
    std::optional<qint32> saveAnswer;
    QStringList calls;

private:
    std::shared_ptr<ICZYManager> m_real;
};

enum class TPending
{
    Valid, // a new address, as typed when the host collected the officer
    WrongMobile,
    PasswordOnWithoutOne, // the log-in password switched on with none set: the host refuses to save
};

// One way of saving the officer: what is pending, which answers are forced, and what should be
// stored in the end.
struct AddThirdPartCase
{
    const char* name;
    TPending pending;
    std::optional<qint32> validateAnswer;
    std::optional<qint32> saveAnswer;
    bool result;
    QStringList officerCalls;
    // Tells whether a save really happened: the stored officer begins with 北京市 and the pending
    // change is 上海市.
    const char* storedAddress;
};

void PrintTo(const AddThirdPartCase& c, std::ostream* os)
{
    *os << c.name;
}

class AddCompanyThirdPart : public ::testing::TestWithParam<AddThirdPartCase>
{
};

// Registers the company with the host and then saves the collected officer in three steps: edit
// state, validation, save. A wrong field stops it before the save. A refusal gives a false result
// without a message, and the registration call has been made by then in every row.
TEST_P(AddCompanyThirdPart, SavesTheCollectedOfficerAndFailsOnlyOnARefusal)
{
    const AddThirdPartCase& c = GetParam();
    CoreHost h;
    h.storeOfficer();
    // Wraps the officer manager that the host holds at this moment, so it has to be built before
    // the factory is told to return the wrapper.
    const auto officer = std::make_shared<TOfficerAnswers>(h.czy());
    officer->validateAnswer = c.validateAnswer;
    officer->saveAnswer = c.saveAnswer;
    THostServices::instance().Factory()->SetCreator(ICZYManager::IID, [officer] { return officer; });
    // A pointer looked up earlier may still be in the cache. Clearing it makes the next lookup go
    // through the new creator, so that the manager under test gets the wrapper.
    ClearHostInterfaceCache();
    // The pending values go directly to the host's manager, the same object the wrapper forwards
    // to. Each branch changes the address too, so the stored address shows afterwards whether a
    // save went through.
    switch (c.pending) {
    case TPending::Valid:
        h.czy()->SetAddress(QStringLiteral("上海市"));
        break;
    case TPending::WrongMobile:
        h.czy()->SetAddress(QStringLiteral("上海市"));
        h.czy()->SetMobile(QStringLiteral("1380"));
        break;
    case TPending::PasswordOnWithoutOne:
        h.czy()->SetAddress(QStringLiteral("上海市"));
        h.czy()->SetLoginPasswordEnabled(true);
        break;
    }
    TCompanyMgr* manager = CompanyManager();
    ASSERT_NE(manager, nullptr);

    EXPECT_EQ(manager->DoAddCompany_ThirdPart(calledId), c.result);
    EXPECT_EQ(texts(h.kprx()->Calls().filter(QStringLiteral("RegisterThirdPartCompany"))),
              QStringLiteral("RegisterThirdPartCompany %1 0").arg(calledId).toStdString());
    EXPECT_EQ(texts(officer->calls), texts(c.officerCalls));
    EXPECT_TRUE(h.messages().isEmpty()) << "a refusal shows nothing: " << texts(h.messages());
    EXPECT_EQ(h.czy()->Stored().address.toStdString(), c.storedAddress);
    EXPECT_TRUE(h.dialogs->calls.isEmpty());
}

// The call lists also prove where the road stops: a wrong field leaves no Save entry, while a
// refused save leaves all three.
const QStringList validateThenSave{QStringLiteral("SetEditState 1"), QStringLiteral("Validate"),
                                   QStringLiteral("Save")};
const QStringList validateOnly{QStringLiteral("SetEditState 1"), QStringLiteral("Validate")};
// Empty braces let the real manager answer. In SaveAnsweringOneSucceeds the preset 1 counts as
// success, but the real save was skipped, so the stored address is still 北京市.
const AddThirdPartCase addThirdPartCases[] = {
    {"ValidOfficerIsSaved", TPending::Valid, {}, {}, true, validateThenSave, "上海市"},
    {"WrongFieldFailsBeforeSaving", TPending::WrongMobile, {}, {}, false, validateOnly, "北京市"},
    // Any answer but 0 is a wrong field.
    {"ValidateAnsweringTwoFails", TPending::Valid, 2, {}, false, validateOnly, "北京市"},
    {"RefusedSaveFails", TPending::PasswordOnWithoutOne, {}, {}, false, validateThenSave, "北京市"},
    // Only -1 is a refused save.
    {"SaveAnsweringOneSucceeds", TPending::Valid, {}, 1, true, validateThenSave, "北京市"},
    {"SaveAnsweringMinusOneFails", TPending::Valid, {}, -1, false, validateThenSave, "北京市"},
};
INSTANTIATE_TEST_SUITE_P(TCompanyMgr, AddCompanyThirdPart, ::testing::ValuesIn(addThirdPartCases),
                         caseName<AddThirdPartCase>);

// ---- the choice among several companies, from a list whose order is not that of the ids -------

enum class TChoiceRoad
{
    ShortCut,
    SpecialMode,
    ExternalCall,
};

struct ChoiceCase
{
    const char* name;
    TChoiceRoad road;
    QString entered; // the name of the record entered
};

void PrintTo(const ChoiceCase& c, std::ostream* os)
{
    *os << c.name;
}

class ChoiceAmongSeveral : public ::testing::TestWithParam<ChoiceCase>
{
};

const QString departmentsId = QStringLiteral("91110000000000005E");

// The store lists by name. The company 乙 (id 1) and four department records of one taxpayer id
// (ids 2 to 5, named A, B, C, D in the id order 3, 2, 5, 4) list as A 3, B 2, B2 1, C 5, D 4: the
// first listed, the smallest id, and the last one listed after a larger id are three different
// records, among all five and among the four departments alike.
TEST_P(ChoiceAmongSeveral, TakesTheSmallestIdOrThePickedRowWhateverTheListOrder)
{
    const ChoiceCase& c = GetParam();
    CoreHost h;
    // Set before the companies are listed, so that the roads and the test's own look at the list
    // see the same order by name.
    THostServices::instance().KjywrInfoManager()->SetListOrder(TKjywrInfoManager::TListOrder::ByName);
    h.setSys("IsMultiCompanyManage", false);
    h.setSys("IsSpecialMode", c.road == TChoiceRoad::SpecialMode);
    // Ids follow the order of creation: B2 gets 1, then B 2, A 3, D 4 and C 5. Changing this order
    // changes the meaning of every row below.
    const auto other = h.addCompany(QStringLiteral("91110000000000001A"), QStringLiteral("B2"));
    for (const char* name : {"B", "A", "D", "C"})
        h.addDepartment(departmentsId, QString::fromLatin1(name), QString::fromLatin1(name));
    std::shared_ptr<IKjywrInfos> listed;
    ASSERT_EQ(THostServices::instance().KjywrInfoManager()->LoadKjywrInfos(listed, QString(), 1), 0);
    QStringList order;
    for (qint32 i = 0; i < listed->Count(); ++i)
        order << QStringLiteral("%1 %2").arg(listed->GetItem(i)->GetName()).arg(listed->GetItem(i)->GetId());
    // Stops the test if the list does not have the mixed order that the cases rely on.
    ASSERT_EQ(texts(order), "A 3 | B 2 | B2 1 | C 5 | D 4") << "the fixture's list order";

    std::shared_ptr<IKjywrInfos> departments;
    ASSERT_EQ(THostServices::instance().KjywrInfoManager()->LoadKjywrInfos(departments, departmentsId, 1), 0);
    // The first listed department is A with id 3, on purpose not the smallest. The road uses it
    // for its taxpayer id and then enters B with id 2, the smallest among the records of that id.
    if (c.road == TChoiceRoad::SpecialMode)
        h.access->SetCurrentCompany(departments->GetItem(0));
    // Counts from 0 in the list of departments, which is A, B, C, D, so it stands for C with id 5.
    // The other two roads open no picker and ignore it.
    h.dialogs->pickIndex = 2; // the picker's third row
    TCompanyMgr* manager = CompanyManager();
    ASSERT_NE(manager, nullptr);
    if (c.road == TChoiceRoad::ExternalCall) {
        EXPECT_TRUE(manager->DoLogInByThirdPart(departmentsId));
        EXPECT_EQ(texts(h.dialogs->calls), "ShowSelectDepartment 4");
    } else {
        EXPECT_TRUE(manager->DoLogInByShortCut());
        EXPECT_TRUE(h.dialogs->calls.isEmpty());
        // The trace names the companies in the list's order.
        EXPECT_TRUE(
            logged(h,
                   c.road == TChoiceRoad::ShortCut
                       ? QStringLiteral("快捷方式进入所有企业信息：A(%1); B(%1); B2(%2); C(%1); D(%1); ")
                             .arg(departmentsId, other->GetNsrsbh())
                       : QStringLiteral("快捷方式进入所有企业信息：A(%1); B(%1); C(%1); D(%1); ").arg(departmentsId)));
    }
    // Looks up the id by the expected name. A name missing from the list leaves -1, which no
    // recorded entry has, so a mistyped row fails instead of passing.
    qint32 id = -1;
    for (qint32 i = 0; i < listed->Count(); ++i) {
        if (listed->GetItem(i)->GetName() == c.entered)
            id = listed->GetItem(i)->GetId();
    }
    EXPECT_EQ(texts(h.enterCalls()), QStringLiteral("EnterCompany %1 0").arg(id).toStdString());
}

const ChoiceCase choiceCases[] = {
    {"ShortCutTheSmallestIdListedThird", TChoiceRoad::ShortCut, QStringLiteral("B2")},
    // Among the current company's records only.
    {"SpecialModeTheSmallestIdOfTheCurrentCompanysRecords", TChoiceRoad::SpecialMode, QStringLiteral("B")},
    // The department the user picks, by its row: neither the first listed nor the smallest id.
    {"ExternalCallThePickedRow", TChoiceRoad::ExternalCall, QStringLiteral("C")},
};
INSTANTIATE_TEST_SUITE_P(TCompanyMgr, ChoiceAmongSeveral, ::testing::ValuesIn(choiceCases), caseName<ChoiceCase>);

// ---- entering a company -------------------------------------------------------------------------

// A manager whose certificate check looks at the context it runs in, or throws.
class TContextCheckMgr : public TCompanyMgr_STD
{
public:
    using TCompanyMgr_STD::TCompanyMgr_STD;
    // Runs in place of the certificate check. It notes the retry flag and the current company at
    // that moment, before it answers or throws, so the test can see the context in all three
    // outcomes.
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

// CheckEnterCompany() makes the candidate the current company while the certificate check runs and
// has to put the former one back afterwards. The rows cover the three ways out, and an exception
// must also reach the caller.
TEST_P(CheckEnterCompanyContext, PutsTheCurrentCompanyBack)
{
    CoreHost h;
    // Switched on, together with a candidate that is not in register mode 0, so that the check is
    // really reached.
    h.setSys("IsCACheckEnabled", true);
    auto current = h.addCompany(QStringLiteral("91110000000000001A"), QStringLiteral("当前"));
    auto candidate = h.addCompany(QStringLiteral("91110000000000002B"), QStringLiteral("候选"));
    h.access->SetCurrentCompany(current);
    // Created directly, since CompanyManager() would not build this test class. It is declared
    // after the host and is therefore destroyed before it.
    TContextCheckMgr manager(QStringLiteral("00"));
    manager.outcome = GetParam().outcome;
    // The throwing row has no return value to compare, so its result field plays no part.
    if (GetParam().outcome < 0) {
        EXPECT_THROW(manager.CheckEnterCompany(candidate, 0, false), Exception);
    } else {
        EXPECT_EQ(manager.CheckEnterCompany(candidate, 0, false), GetParam().result);
    }
    EXPECT_EQ(manager.seenNsrsbh.toStdString(), candidate->GetNsrsbh().toStdString())
        << "the check ran in the candidate's context";
    EXPECT_TRUE(manager.allowRetry);
    // The same object has to be current again, and the two checks after it make sure its fields
    // were not overwritten with the candidate's on the way.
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

// The fields up to identityCode are the set-up, the last three what is expected: the answer,
// whether the password form opened and whether the host's identity check ran.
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

// Either the log-in password or the checks decide, not both. With the password on, an earlier
// confirmation is enough, otherwise the form is shown and its answer counts. With the password
// off, the identity check decides.
TEST_P(CanEnterCompanyCase, PasswordOrChecks)
{
    const CanEnterCase& c = GetParam();
    CoreHost h;
    // The Shanghai manager passes the identity check on to the host, so a VerifyIdentity call
    // shows that it ran.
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

// The identity result is chosen against the expected outcome in the password rows: it fails where
// the password lets the company in and passes where the password is refused. A road that ran the
// check there would give the wrong answer.
const CanEnterCase canEnterCases[] = {
    {"PasswordVerifiedSkipsTheChecks", true, true, vcl::mrCancel, -1, true, false, false},
    {"PasswordNotYetGivenIsAskedFirst", true, false, vcl::mrOk, -1, true, true, false},
    {"PasswordRefusedStops", true, false, vcl::mrCancel, 0, false, true, false},
    {"NoPasswordIdentityPasses", false, false, vcl::mrCancel, 0, true, false, true},
    {"NoPasswordIdentityFailureStops", false, false, vcl::mrCancel, -1, false, false, true},
};
INSTANTIATE_TEST_SUITE_P(TCompanyMgr, CanEnterCompanyCase, ::testing::ValuesIn(canEnterCases), caseName<CanEnterCase>);

// ---- the Shanghai identity check ---------------------------------------------------------------

struct IdentityCase
{
    const char* name;
    qint32 code; // what the host's identity verification answers
    qint32 errorKind; // of the host's last error: 2 names a result file
    int currentMode; // register mode of the current company; -1: none is current
    int companyMode; // of the company checked
    bool result;
    QStringList keyCalls;
    bool messageShown; // the host's error as a message
    bool fileShown; // the host's error as its result file, in the viewer
};

void PrintTo(const IdentityCase& c, std::ostream* os)
{
    *os << c.name;
}

class ShanghaiIdentityCheck : public ::testing::TestWithParam<IdentityCase>
{
};

// A passed check is reported to the key manager, and the certificate's account is taken over when
// the current company is in register mode 1. A failed one is reported too, and the host's error is
// shown as a message or, for kind 2, as a file in the viewer.
TEST_P(ShanghaiIdentityCheck, TakesTheCertificateAccountOrShowsTheFailure)
{
    const IdentityCase& c = GetParam();
    CoreHost h;
    h.setRegion(QStringLiteral("31"));
    const auto key = THostServices::instance().SHCAManager();
    key->SetCertificate(true, QString(), QStringLiteral("310101000000000-1"));
    auto company = h.addCompany(QStringLiteral("91310000000000001A"), QStringLiteral("甲"), c.companyMode);
    if (c.currentMode >= 0)
        h.access->SetCurrentCompany(
            h.addCompany(QStringLiteral("91310000000000002B"), QStringLiteral("乙"), c.currentMode));
    const QString resultFile = QDir(h.access->AppEnvironment()->GetWorkDir()).filePath(QStringLiteral("sfjy.txt"));
    QString failure = QStringLiteral("身份信息不符。");
    // For kind 2 the error text is the path of the result file and not the reason itself, so the
    // file has to exist with the reason inside.
    if (c.errorKind == 2) {
        QFile file(resultFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("身份信息不符。");
        file.close();
        failure = resultFile;
    }
    h.kprx()->SetIdentityResult(c.code, failure);
    std::dynamic_pointer_cast<TErrorInfo>(h.kprx()->GetLastError())->setKind(c.errorKind);
    TCompanyMgr* manager = CompanyManager();
    ASSERT_NE(manager, nullptr);
    // Forgets what the set-up recorded, such as setting the certificate, so that the comparison
    // below sees the calls of DoIdentityCheck() alone.
    key->ClearCalls();

    EXPECT_EQ(manager->DoIdentityCheck(company), c.result);
    EXPECT_EQ(texts(key->Calls()), texts(c.keyCalls));
    EXPECT_EQ(texts(h.messages()), c.messageShown ? "身份信息不符。" : "");
    const auto viewed = h.access->UIService()->FileViewer()->Calls();
    // Fatal on purpose: the lines below read the first entry, which must not happen on an empty
    // list.
    ASSERT_EQ(viewed.size(), c.fileShown ? 1 : 0);
    if (c.fileShown) {
        EXPECT_EQ(viewed[0].fileName, resultFile);
        EXPECT_EQ(viewed[0].title.toStdString(), "验证失败");
        EXPECT_EQ(viewed[0].button.toStdString(), "关闭");
        // The viewer is given the text read from the file, not its path.
        EXPECT_EQ(viewed[0].content.toStdString(), "身份信息不符。");
    }
}

const QStringList passedWithAccount{QStringLiteral("SetIdentityChecked 1"),
                                    QStringLiteral("SetCertAccount 310101000000000-1")};
const QStringList passedOnly{QStringLiteral("SetIdentityChecked 1")};
const QStringList failedOnly{QStringLiteral("SetIdentityChecked 0")};
// The first two rows give the current and the checked company opposite register modes, 1 with 0
// and 0 with 1, so looking at the wrong one of the two would swap their results.
const IdentityCase identityCases[] = {
    // The current company's register mode decides, not the checked company's.
    {"PassedCurrentInCertificateModeTakesTheAccount", 0, 0, 1, 0, true, passedWithAccount, false, false},
    {"PassedCurrentInMediaModeKeepsTheAccount", 0, 0, 0, 1, true, passedOnly, false, false},
    {"PassedNoCurrentCompanyKeepsTheAccount", 0, 0, -1, 1, true, passedOnly, false, false},
    {"FailedShowsTheHostsErrorAsText", -1, 0, 1, 1, false, failedOnly, true, false},
    {"FailedShowsTheHostsResultFile", -1, 2, 1, 1, false, failedOnly, false, true},
};
INSTANTIATE_TEST_SUITE_P(TCompanyMgr, ShanghaiIdentityCheck, ::testing::ValuesIn(identityCases),
                         caseName<IdentityCase>);

// The check is set to fail, so a true answer already means it was passed over. The empty
// seenNsrsbh confirms it: with a current company set, a check that ran would have noted an id.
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

// Opens the registration wizard and compares the frames put into it. The first frame depends on
// the region and the declaration-password setting, the next three are common, and the backup frame
// follows when it is switched on.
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

// Stands above the table because its rows are joined from this list when the table is initialised.
const QStringList commonSteps{QStringLiteral("TframeTaxInfo@1"), QStringLiteral("TframeTaxorCollect@2"),
                              QStringLiteral("TframePWDSet@3")};
// StandardSpecialMode switches all three flags on and still gets the single tax step, so the
// special mode outranks the others there. Shanghai and Zhejiang pay no attention to it or to SBMM,
// but the backup frame works for Zhejiang as well. TframeTaxInfo is number 1 in the full wizard
// and 4 when it stands alone.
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

// AddCompany() opens one form and answers true only when it was confirmed. The recorded call names
// the form's class, which shows the choice that was made.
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

// SBMM takes priority over the region's own form everywhere, including Shanghai and Zhejiang,
// although those two ignore it in the registration wizard. Beijing has no form of its own and
// opens the standard one.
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

// Uses the real windows in place of the recorded dialogs, which shows that closing them counts as
// not adding a company and as a failed log-in.
TEST(TCompanyMgr, TheModulesOwnAddFormAnswersWhetherACompanyWasAdded)
{
    CoreHost h;
    SetCompanyDialogs(nullptr); // the module's own dialogs
    TCompanyMgr* manager = CompanyManager();
    ASSERT_NE(manager, nullptr);
    // AddCompany() answers false for a closed form, so without this flag a form that never opened
    // could pass as well.
    bool formShown = false;
    // The form keeps AddCompany() waiting in its own event loop, so the click has to be arranged
    // beforehand. A timer of 0 ms fires once that loop runs, when the form is already visible. The
    // scope object ties the timer to the test.
    QTimer::singleShot(0, testsupport::testScope(), [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            // Matched by class name through the meta object, which needs no declaration of the
            // form in this file.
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
    // The same arrangement for the wizard, which LogIn() opens and waits for.
    QTimer::singleShot(0, testsupport::testScope(), [&] {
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
    // One entry for the refused attempt and one for the confirmed one; the first call, made with
    // the password off, adds none.
    EXPECT_EQ(texts(h.dialogs->calls), "ShowKPRXLogin | ShowKPRXLogin");
}

// Called on the class, so no manager has to exist. It saves the officer collected by the host,
// stays silent on success and shows the officer manager's own text on failure.
TEST(TCompanyMgr, OperatorNoticeSavesTheOfficerAndShowsOnlyAFailure)
{
    CoreHost h;
    // Nothing collected: the officer manager refuses to save an empty officer.
    TCompanyMgr::ShowOperatorNotice();
    EXPECT_EQ(texts(h.messages()), "请输入办税人员姓名。");

    // Drops the first call's message, so the empty list below speaks for the second call alone.
    h.access->UIService()->ClearMessages();
    h.storeOfficer();
    TCompanyMgr::ShowOperatorNotice();
    EXPECT_TRUE(h.messages().isEmpty());
    // A successful save also ends editing: the state is 0 again.
    EXPECT_EQ(h.czy()->EditState(), 0);
}

} // namespace
