// The module's own log-in road and a company whose registration wizard did not reach its end
// (killed, or ended otherwise): the wizard's remaining steps run before the company is entered;
// and so they do when the company view, once another company was entered, chooses such a company.
#include "tests/company/core/CoreTestHost.h"

#include "company/lists/CompanyMgrExport.h"
#include "company/lists/TCompanyGrid.h"
#include "company/lists/TFrmCompanyMgrView.h"

#include "host/services/TServiceFactory.h"
#include "host/services/store/TDBAccess.h"
#include "ui/controls/TPNGImageButtonEx.h"

#include <QSqlQuery>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <ostream>

using coretest::CoreHost;
using coretest::texts;

namespace {

enum class TRoad
{
    ShortCut,
    ExternalCall,
};

enum class TWizard
{
    Finishes, // the user walks the remaining steps: the last one closes the registration
    AnswersOkOnly, // the wizard answers OK but the store still holds the registration open
    Ends, // the run ends otherwise
};

struct TCase
{
    const char* name;
    TRoad road;
    bool open;
    bool password; // the log-in password is on
    int loginAnswer;
    TWizard wizard;
    bool result;
    QStringList dialogs;
};

void PrintTo(const TCase& c, std::ostream* os)
{
    *os << c.name;
}

class FinishRegistrationRoad : public ::testing::TestWithParam<TCase>
{
};

std::shared_ptr<IKjywrInfoManager> store()
{
    return THostServices::instance().KjywrInfoManager();
}

// How the wizard's run ends; currentWhileShown gets the id of the company current while it is shown.
void scriptWizard(CoreHost& h, TWizard how, qint32& currentWhileShown)
{
    h.dialogs->registeAnswer = how == TWizard::Ends ? vcl::mrCancel : vcl::mrOk;
    h.dialogs->onRegiste = [how, &currentWhileShown](coretest::TRecordingWizard& wizard) {
        currentWhileShown = GetCurrentCompany() ? GetCurrentCompany()->GetId() : -1;
        if (how == TWizard::Finishes && wizard.resumed) {
            EXPECT_EQ(store()->SetRegistrationOpen(wizard.resumed, false), 0);
        }
    };
}

TEST_P(FinishRegistrationRoad, RunsTheRemainingStepsBeforeEntering)
{
    const TCase& c = GetParam();
    CoreHost h;
    h.storeOfficer();
    h.setSys("IsMultiCompanyManage", false);
    if (c.password)
        h.enableLoginPassword();
    h.dialogs->loginAnswer = c.loginAnswer;
    // The company of smaller id, chosen on the short-cut road, is the half-registered one; the
    // other is the one current before.
    auto company = h.addCompany(QStringLiteral("91110108MA01C6QX2H"), QStringLiteral("甲"), 0);
    auto other = h.addCompany(QStringLiteral("91110105MA00B7N85B"), QStringLiteral("乙"), 0);
    ASSERT_TRUE(h.companies()->SwitchCompany(other, nullptr));
    if (c.open) {
        ASSERT_EQ(store()->SetRegistrationOpen(company, true), 0);
    }
    if (c.road == TRoad::ExternalCall) {
        h.access->SetCallMode(QStringLiteral("1"));
        h.access->PlatformManager()->SetStartParams({QStringLiteral("nsrsbh=91110108MA01C6QX2H")});
    }
    qint32 currentWhileShown = -1;
    scriptWizard(h, c.wizard, currentWhileShown);
    TCompanyMgr* manager = CompanyManager();
    ASSERT_NE(manager, nullptr);

    EXPECT_EQ(manager->LogIn(), c.result);
    EXPECT_EQ(texts(h.dialogs->calls), texts(c.dialogs));
    const QString entered = QStringLiteral("EnterCompany %1").arg(company->GetId());
    EXPECT_EQ(h.enterCalls().filter(entered).size(), c.result ? 1 : 0) << texts(h.enterCalls());
    if (!h.dialogs->calls.contains(QStringLiteral("ShowRegisteCompany")))
        return;
    // The company the wizard goes on with, then the manager's steps.
    EXPECT_EQ(h.dialogs->wizard.steps.first(), QStringLiteral("ResumeRegistration 91110108MA01C6QX2H"));
    EXPECT_EQ(h.dialogs->wizard.steps.value(1), QStringLiteral("TFrameBaseInfo_STD@0"));
    ASSERT_TRUE(h.dialogs->wizard.resumed);
    EXPECT_EQ(h.dialogs->wizard.resumed->GetId(), company->GetId());
    EXPECT_EQ(currentWhileShown, other->GetId()) << "not entered before its steps were saved";
    EXPECT_EQ(store()->GetRegistrationOpen(company), c.wizard == TWizard::Finishes ? 0 : 1);
}

const QStringList registe{QStringLiteral("ShowRegisteCompany")};
const TCase cases[] = {
    {"FinishedShortCutNoWizard", TRoad::ShortCut, false, false, vcl::mrCancel, TWizard::Ends, true, {}},
    {"FinishedExternalNoWizard", TRoad::ExternalCall, false, false, vcl::mrCancel, TWizard::Ends, true, {}},
    {"OpenShortCutFinishes", TRoad::ShortCut, true, false, vcl::mrCancel, TWizard::Finishes, true, registe},
    {"OpenExternalFinishes", TRoad::ExternalCall, true, false, vcl::mrCancel, TWizard::Finishes, true, registe},
    {"OpenShortCutOkWithoutTheLastStep", TRoad::ShortCut, true, false, vcl::mrCancel, TWizard::AnswersOkOnly, false,
     registe},
    {"OpenShortCutEnds", TRoad::ShortCut, true, false, vcl::mrCancel, TWizard::Ends, false, registe},
    {"OpenExternalEnds", TRoad::ExternalCall, true, false, vcl::mrCancel, TWizard::Ends, false, registe},
    // The log-in comes first: nobody reaches the password step without the password.
    {"OpenPasswordGivenFirst",
     TRoad::ShortCut,
     true,
     true,
     vcl::mrOk,
     TWizard::Finishes,
     true,
     {QStringLiteral("ShowKPRXLogin"), QStringLiteral("ShowRegisteCompany")}},
    {"OpenPasswordRefused",
     TRoad::ShortCut,
     true,
     true,
     vcl::mrCancel,
     TWizard::Finishes,
     false,
     {QStringLiteral("ShowKPRXLogin")}},
};
INSTANTIATE_TEST_SUITE_P(TCompanyMgr, FinishRegistrationRoad, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<TCase>& info) { return std::string(info.param.name); });

} // namespace

namespace {

enum class TViewRoad
{
    EnterImage, // the host's selector lets the view choose, then the host switches (ShowCompMgr_CM)
    EnterKey, // Enter in the view switches the host at once
};

enum class TState
{
    Open,
    Finished,
    Unknown, // the store cannot tell
};

struct TViewCase
{
    const char* name;
    TViewRoad road;
    TState state;
    TWizard wizard;
    bool withoutManager; // no company manager can be made: nothing can run the wizard
    bool switched;
    QStringList dialogs;
    QStringList messages;
};

void PrintTo(const TViewCase& c, std::ostream* os)
{
    *os << c.name;
}

class FinishRegistrationFromTheCompanyView : public ::testing::TestWithParam<TViewCase>
{
};

const QString unfinishedText = QStringLiteral("该企业的注册尚未完成，且无法继续注册向导，未进入企业。");

TEST_P(FinishRegistrationFromTheCompanyView, RunsTheRemainingStepsBeforeTheHostSwitches)
{
    const TViewCase& c = GetParam();
    CoreHost h;
    h.storeOfficer();
    auto entered = h.addCompany(QStringLiteral("91110105MA00B7N85B"), QStringLiteral("甲"), 0);
    auto company = h.addCompany(QStringLiteral("91110108MA01C6QX2H"), QStringLiteral("乙"), 0);
    ASSERT_TRUE(h.companies()->SwitchCompany(entered, nullptr));
    if (c.state == TState::Open) {
        ASSERT_EQ(store()->SetRegistrationOpen(company, true), 0);
    } else if (c.state == TState::Unknown) {
        ASSERT_TRUE(h.access->DBAccess()->connection()->withDatabase(
            [](QSqlDatabase& db) { return QSqlQuery(db).exec(QStringLiteral("DROP TABLE KJYWRZCWWC")); }));
    }
    qint32 currentWhileShown = -1;
    scriptWizard(h, c.wizard, currentWhileShown);
    if (c.withoutManager) {
        THostServices::instance().Factory()->SetCreator(IKPRXManager::IID,
                                                        [] { return std::shared_ptr<IInterface>(); });
        ClearHostInterfaceCache();
    } else {
        ASSERT_NE(CompanyManager(), nullptr);
    }
    h.companies()->ClearCalls();

    TFrmCompanyMgrView view;
    h.companies()->SetCompanyMgrView(view.ViewIntf());
    bool shown = false;
    QTimer::singleShot(0, &view, [&] {
        shown = QTest::qWaitForWindowExposed(&view);
        TCompanyGrid* grid = view.Grid();
        ASSERT_EQ(grid->CompanyAt(1)->GetId(), company->GetId());
        if (c.road == TViewRoad::EnterImage) {
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->EnterImageRect(1).center());
            return;
        }
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->CellRect(1, 2).center());
        QTest::keyClick(grid, Qt::Key_Return);
        EXPECT_TRUE(view.isVisible()) << "Enter leaves the view open";
        QTest::mouseClick(view.sbtn_Close(), Qt::LeftButton);
    });
    ShowCompMgr_CM(0, 0, 0);
    h.companies()->SetCompanyMgrView(nullptr);
    EXPECT_TRUE(shown);

    EXPECT_EQ(texts(h.dialogs->calls), texts(c.dialogs));
    EXPECT_EQ(texts(h.messages()), texts(c.messages));
    EXPECT_EQ(h.companies()->Calls().filter(QStringLiteral("SwitchCompany %1").arg(company->GetId())).size(),
              c.switched ? 1 : 0)
        << texts(h.companies()->Calls());
    ASSERT_NE(GetCurrentCompany(), nullptr);
    EXPECT_EQ(GetCurrentCompany()->GetId(), c.switched ? company->GetId() : entered->GetId());
    if (!h.dialogs->calls.contains(QStringLiteral("ShowRegisteCompany")))
        return;
    EXPECT_EQ(h.dialogs->wizard.steps.first(), QStringLiteral("ResumeRegistration 91110108MA01C6QX2H"));
    EXPECT_EQ(currentWhileShown, entered->GetId()) << "not entered before its steps were saved";
    EXPECT_EQ(store()->GetRegistrationOpen(company), c.wizard == TWizard::Finishes ? 0 : 1);
}

const TViewCase viewCases[] = {
    {"EnterImageFinishedNoWizard", TViewRoad::EnterImage, TState::Finished, TWizard::Ends, false, true, {}, {}},
    {"EnterImageOpenFinishes", TViewRoad::EnterImage, TState::Open, TWizard::Finishes, false, true, registe, {}},
    {"EnterImageOpenOkWithoutTheLastStep",
     TViewRoad::EnterImage,
     TState::Open,
     TWizard::AnswersOkOnly,
     false,
     false,
     registe,
     {}},
    {"EnterImageOpenEnds", TViewRoad::EnterImage, TState::Open, TWizard::Ends, false, false, registe, {}},
    {"EnterImageStateUnknownRefused",
     TViewRoad::EnterImage,
     TState::Unknown,
     TWizard::Finishes,
     false,
     false,
     {},
     {QStringLiteral("无法读取企业的注册状态，未进入企业。")}},
    {"EnterImageWithoutManagerFinishedIsSwitched",
     TViewRoad::EnterImage,
     TState::Finished,
     TWizard::Ends,
     true,
     true,
     {},
     {}},
    {"EnterImageWithoutManagerOpenRefused",
     TViewRoad::EnterImage,
     TState::Open,
     TWizard::Finishes,
     true,
     false,
     {},
     {unfinishedText}},
    {"EnterImageWithoutManagerStateUnknownRefused",
     TViewRoad::EnterImage,
     TState::Unknown,
     TWizard::Finishes,
     true,
     false,
     {},
     {QStringLiteral("无法读取企业的注册状态，未进入企业。")}},
    {"EnterKeyFinishedNoWizard", TViewRoad::EnterKey, TState::Finished, TWizard::Ends, false, true, {}, {}},
    {"EnterKeyOpenFinishes", TViewRoad::EnterKey, TState::Open, TWizard::Finishes, false, true, registe, {}},
    {"EnterKeyOpenEnds", TViewRoad::EnterKey, TState::Open, TWizard::Ends, false, false, registe, {}},
    {"EnterKeyWithoutManagerOpenRefused",
     TViewRoad::EnterKey,
     TState::Open,
     TWizard::Finishes,
     true,
     false,
     {},
     {unfinishedText}},
};
INSTANTIATE_TEST_SUITE_P(TCompanyMgr, FinishRegistrationFromTheCompanyView, ::testing::ValuesIn(viewCases),
                         [](const ::testing::TestParamInfo<TViewCase>& info) { return std::string(info.param.name); });

} // namespace
