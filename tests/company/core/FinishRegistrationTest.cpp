// The module's own log-in road and a company whose registration wizard did not reach its end
// (killed, or ended otherwise): the wizard's remaining steps run before the company is entered.
#include "tests/company/core/CoreTestHost.h"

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
    h.dialogs->registeAnswer = c.wizard == TWizard::Ends ? vcl::mrCancel : vcl::mrOk;
    h.dialogs->onRegiste = [&](coretest::TRecordingWizard& wizard) {
        currentWhileShown = GetCurrentCompany() ? GetCurrentCompany()->GetId() : -1;
        if (c.wizard == TWizard::Finishes && wizard.resumed) {
            EXPECT_EQ(store()->SetRegistrationOpen(wizard.resumed, false), 0);
        }
    };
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
