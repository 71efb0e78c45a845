// The company manager's road into the registration wizard: the module's own dialog factory makes
// the real wizard, the manager puts its steps in, and no strip is drawn.
#include "company/core/ICompanyDialogs.h"
#include "company/core/TCompanyMgr.h"
#include "company/wizard/TFrmRegisteCompany.h"

#include "tests/common/TestSupport.h"
#include "tests/company/wizard/WizardTestHost.h"

#include "ui/controls/TPNGImageButton.h"

#include <QApplication>
#include <QLabel>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using testsupport::findByName;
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
    QTimer::singleShot(0, [=] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* wizard = qobject_cast<TFrmRegisteCompany*>(w); wizard && wizard->isVisible()) {
                *seen = true;
                check(*wizard);
                return;
            }
        }
    });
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
