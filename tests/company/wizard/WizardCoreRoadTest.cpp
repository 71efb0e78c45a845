// The company manager's road into the registration wizard: the module's own dialog factory makes
// the real wizard, the manager puts its steps in, and no strip is drawn.
#include "company/core/ICompanyDialogs.h"
#include "company/core/TCompanyMgr.h"
#include "company/wizard/TFrmRegisteCompany.h"

#include "host/services/store/TKPRXManager.h"
#include "host/services/store/TKjywrInfo.h"
#include "shell/intf/TessalibIntf.h"
#include "tests/common/TestSupport.h"
#include "tests/company/wizard/WizardTestHost.h"

#include "ui/controls/TPNGImageButton.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using testsupport::findByName;
using wizardtest::type;
using wizardtest::WizardHost;

namespace {

// The manager of a fresh host, released again at the end.
struct CoreRoad
{
    CoreRoad() { SetCompanyDialogs(nullptr); }
    ~CoreRoad() { ReleaseCompanyManager(); }
    WizardHost h;
};

// Runs Check on the wizard once its modal run has started.
void whenShown(const std::function<void(TFrmRegisteCompany&)>& check, bool* seen)
{
    QTimer::singleShot(0, testsupport::testScope(), [=] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* wizard = qobject_cast<TFrmRegisteCompany*>(w); wizard && wizard->isVisible()) {
                *seen = true;
                check(*wizard);
                return;
            }
        }
    });
}

// Runs Check on the wizard once it shows, whatever modal runs come before it.
void whenVisible(const std::function<void(TFrmRegisteCompany&)>& check, bool* seen)
{
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [=] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* wizard = qobject_cast<TFrmRegisteCompany*>(w); wizard && wizard->isVisible()) {
                poll->stop();
                poll->deleteLater();
                *seen = true;
                check(*wizard);
                return;
            }
        }
    });
    poll->start();
}

// What a wizard killed after its first step left: the company of Id15, its registration open.
std::shared_ptr<IKjywrInfo> halfRegistered(WizardHost& h)
{
    QString message;
    const std::shared_ptr<IKjywrInfo> company =
        h.companies().Register(wizardtest::Id15, QString(), QString(), 0, message);
    EXPECT_TRUE(company) << message.toStdString();
    if (company) {
        EXPECT_EQ(h.services->KjywrInfoManager()->SetRegistrationOpen(company, true), 0);
    }
    return company;
}

QStringList stepClasses(const TFrmRegisteCompany& wizard)
{
    QStringList classes;
    for (int i = 0; i < wizard.StepCount(); ++i)
        classes << QString::fromLatin1(wizard.Step(i)->metaObject()->className());
    return classes;
}

} // namespace

TEST(WizardCoreRoad, TheManagersStepsWithoutAStrip)
{
    CoreRoad road;
    road.h.platform().SetValue(QStringLiteral("RegionCode"), QStringLiteral("31"));
    road.h.ui().SetNextConfirmAnswers({true});
    TCompanyMgr* manager = CompanyManager();
    ASSERT_NE(manager, nullptr);
    bool seen = false;
    whenShown(
        [&](TFrmRegisteCompany& wizard) {
            EXPECT_EQ(stepClasses(wizard),
                      (QStringList{QStringLiteral("TframeBaseInfo_SH"), QStringLiteral("TframeTaxInfo"),
                                   QStringLiteral("TframeTaxorCollect"), QStringLiteral("TframePWDSet"),
                                   QStringLiteral("TframeDBBackup")}));
            EXPECT_EQ(wizard.Flow(), nullptr);
            EXPECT_TRUE(wizard.ProcedureImage().isNull()) << "no strip on this road";
            EXPECT_TRUE(wizard.CurrentFrame()->isVisible());
            QTest::mouseClick(findByName<QAbstractButton>(&wizard, "img_Close"), Qt::LeftButton);
        },
        &seen);
    EXPECT_FALSE(manager->DoRegisteCompany()) << "cancelled";
    EXPECT_TRUE(seen);
}

TEST(WizardCoreRoad, CompactModeShowsTheTaxDataOnTheirOwnPage)
{
    CoreRoad road;
    road.h.sys().SetValue(QStringLiteral("IsSpecialMode"), true);
    TCompanyMgr* manager = CompanyManager();
    ASSERT_NE(manager, nullptr);
    bool seen = false;
    whenShown(
        [&](TFrmRegisteCompany& wizard) {
            EXPECT_EQ(stepClasses(wizard), QStringList{QStringLiteral("TframeTaxInfo")});
            EXPECT_TRUE(wizard.lblTaxInfo()->isVisible());
            EXPECT_EQ(wizard.pgcStep()->currentIndex(), 3);
            EXPECT_TRUE(wizard.CurrentFrame()->isVisible()) << "the step shows on the page shown";
            QTest::mouseClick(wizard.btnNext(), Qt::LeftButton);
        },
        &seen);
    EXPECT_TRUE(manager->DoRegisteCompany());
    EXPECT_TRUE(seen);
}

TEST(WizardCoreRoad, AHalfRegisteredCompanyGoesThroughTheRemainingStepsBeforeItIsEntered)
{
    CoreRoad road;
    WizardHost& h = road.h;
    h.sys().SetValue(QStringLiteral("IsMultiCompanyManage"), false);
    tessalib::SetHostConfigFile(QDir(h.host.dataFolder()).filePath(QStringLiteral("HostConfig.ini")));
    const auto company = halfRegistered(h);
    ASSERT_TRUE(company);
    TCompanyMgr* manager = CompanyManager();
    ASSERT_NE(manager, nullptr);
    bool seen = false;
    QString firstShown;
    whenVisible(
        [&](TFrmRegisteCompany& wizard) {
            firstShown = QString::fromLatin1(wizard.CurrentFrame()->metaObject()->className());
            EXPECT_EQ(wizard.StepIndex(), 1);
            EXPECT_FALSE(findByName<QWidget>(&wizard, "img_Close")->isVisible());
            EXPECT_TRUE(h.services->KPRXManager()->Calls().filter(QStringLiteral("EnterCompany")).isEmpty())
                << "not entered before its steps";
            QTest::mouseClick(wizard.btnNext(), Qt::LeftButton);
            type(wizard.CurrentFrame(), "edt_XM", QStringLiteral("王五"));
            type(wizard.CurrentFrame(), "edt_SJ", QStringLiteral("13800138000"));
            QTest::mouseClick(wizard.btnNext(), Qt::LeftButton);
            QTest::mouseClick(wizard.btnNext(), Qt::LeftButton); // no log-in password
            QTest::mouseClick(wizard.btnNext(), Qt::LeftButton); // the backup as offered
            if (wizard.modalResult() != vcl::mrOk) {
                ADD_FAILURE() << "the wizard stays on step " << wizard.StepIndex() << ": "
                              << h.messages().join(QLatin1Char('|')).toStdString();
                wizard.setModalResult(vcl::mrAbort);
            }
        },
        &seen);
    EXPECT_TRUE(manager->DoLogInByShortCut()) << h.messages().join(QLatin1Char('|')).toStdString();
    tessalib::SetHostConfigFile(QString());
    EXPECT_TRUE(seen);
    EXPECT_EQ(firstShown, QStringLiteral("TframeTaxInfo"));
    EXPECT_EQ(h.services->KjywrInfoManager()->GetRegistrationOpen(company), 0);
    EXPECT_EQ(h.czy().GetOfficerName(), QStringLiteral("王五"));
    EXPECT_EQ(h.services->KPRXManager()->Calls().filter(QStringLiteral("EnterCompany")),
              QStringList{QStringLiteral("EnterCompany %1 0").arg(company->GetId())});
    EXPECT_EQ(h.storedCompanies(wizardtest::Id15), 1);
}

TEST(WizardCoreRoad, CompactModeFinishesAnOpenRegistrationWithItsOneStep)
{
    CoreRoad road;
    const auto company = halfRegistered(road.h);
    ASSERT_TRUE(company);
    road.h.sys().SetValue(QStringLiteral("IsSpecialMode"), true);
    TCompanyMgr* manager = CompanyManager();
    ASSERT_NE(manager, nullptr);
    bool seen = false;
    whenVisible(
        [&](TFrmRegisteCompany& wizard) {
            EXPECT_EQ(stepClasses(wizard), QStringList{QStringLiteral("TframeTaxInfo")});
            EXPECT_FALSE(findByName<QWidget>(&wizard, "img_Close")->isVisible());
            QTest::mouseClick(wizard.btnNext(), Qt::LeftButton);
        },
        &seen);
    EXPECT_TRUE(manager->FinishRegistration(company));
    EXPECT_TRUE(seen);
    EXPECT_EQ(road.h.services->KjywrInfoManager()->GetRegistrationOpen(company), 0);
}
