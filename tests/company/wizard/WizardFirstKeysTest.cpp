// The wizard as the host first shows it: keys typed before any click or Tab reach the first step's
// first field, in every variant of that step.
#include "company/wizard/TFrmRegisteCompany.h"

#include "tests/common/TestSupport.h"
#include "tests/company/wizard/WizardTestHost.h"

#include "ui/controls/TYRNEdit.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <ostream>

using testsupport::findByName;
using wizardtest::WizardHost;

namespace {

struct FirstKeysCase
{
    const char* name;
    const char* region;
    bool sbmm;
    int declareMode;
    const char* field;
};

void PrintTo(const FirstKeysCase& c, std::ostream* os)
{
    *os << c.name;
}

class WizardFirstKeys : public ::testing::TestWithParam<FirstKeysCase>
{
};

} // namespace

TEST_P(WizardFirstKeys, ReachTheFirstFieldWithoutAClick)
{
    const FirstKeysCase& c = GetParam();
    WizardHost h;
    h.platform().SetValue(QStringLiteral("RegionCode"), QString::fromLatin1(c.region));
    h.sys().SetValue(QStringLiteral("IsSBMMMode"), c.sbmm);
    h.sys().SetValue(QStringLiteral("GetDeclareMode"), c.declareMode);
    TFrmRegisteCompany wizard;
    QString typed = QStringLiteral("-");
    QString focused;
    QTimer::singleShot(0, &wizard, [&] {
        EXPECT_TRUE(QTest::qWaitForWindowActive(&wizard));
        // As the window system hands the keys over: to the window, whichever child has the focus.
        for (const char key : {'3', '1', '0', '1'})
            QTest::keyClick(wizard.windowHandle(), key);
        QApplication::processEvents();
        focused = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
        if (auto* edit = findByName<TYRNEdit>(wizard.CurrentFrame(), c.field))
            typed = edit->text();
        wizard.setModalResult(vcl::mrCancel);
    });
    std::shared_ptr<IKjywrInfo> company;
    wizard.ShowRegiste(nullptr, company);
    EXPECT_EQ(focused.toStdString(), c.field);
    EXPECT_EQ(typed.toStdString(), "3101");
}

const FirstKeysCase firstKeysCases[] = {
    {"Standard", "11", false, 0, "edtNSRSBH"},
    {"StandardMediaOnly", "11", false, 2, "edtNSRSBH"},
    {"DeclarationPassword", "11", true, 0, "edtNSRSBH"},
    {"Zhejiang", "33", false, 0, "edtName"},
    {"ShanghaiCertificate", "31", false, 0, "edtDZBSZHH"},
    {"ShanghaiMediaOnly", "31", false, 2, "edtKJYWRBM"},
};
INSTANTIATE_TEST_SUITE_P(Variants, WizardFirstKeys, ::testing::ValuesIn(firstKeysCases),
                         [](const auto& info) { return std::string(info.param.name); });
