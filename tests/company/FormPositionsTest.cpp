// Where the standard add-company form and the standard and Shanghai base-info steps put their
// option panels, arrow, detail panel and rows, for every declaration mode the system may give and
// every option the user may choose in it.
#include "company/newcompany/Tfrm_NewCompany_STD.h"
#include "company/wizard/TFrameBaseInfo_STD.h"
#include "company/wizard/TframeBaseInfo_SH.h"

#include "tests/common/TestSupport.h"
#include "tests/company/wizard/WizardTestHost.h"

#include <QAbstractButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using testsupport::findByName;

namespace {

enum class TTarget
{
    StdForm,
    StdFrame,
    ShFrame,
};

// One control's place in its parent; -1 where the Part gives nothing to check.
struct TPlace
{
    const char* widget;
    bool shown;
    int y;
    int height = -1;
    int width = -1;
    int x = -1;
};

struct TPositionCase
{
    const char* name;
    TTarget target;
    int declareMode;
    const char* click; // the option chosen after showing, or none
    QSize size; // the form's or frame's own size
    std::vector<TPlace> places;
};

void PrintTo(const TPositionCase& c, std::ostream* os)
{
    *os << c.name;
}

const TPlace hidden(const char* widget)
{
    return {widget, false, -1};
}

const QSize stdForm(508, 325);
const QSize stdFormShort(508, 278);
const QSize stdFrame(747, 257);
const QSize shFrame(836, 307);

const TPositionCase positionCases[] = {
    // The standard add-company form (client 508 x 325).
    {"StdFormBothModes",
     TTarget::StdForm,
     0,
     nullptr,
     stdForm,
     {{"pnlNet", true, 4, 47},
      {"img_XZ", true, 51},
      {"pnlDetail", true, 67},
      {"pnlMedia", true, 183, 47},
      hidden("edtKJYWRMC")}},
    {"StdFormBothModesMediaChosen",
     TTarget::StdForm,
     0,
     "rbMedia",
     stdForm,
     {{"pnlNet", true, 4, 47},
      {"pnlMedia", true, 55, 47},
      {"img_XZ", true, 100},
      {"pnlDetail", true, 116},
      {"edtKJYWRMC", true, 78}}},
    {"StdFormBothModesNetworkChosenAgain",
     TTarget::StdForm,
     0,
     "rbNet",
     stdForm,
     {{"img_XZ", true, 51}, {"pnlDetail", true, 67}, {"pnlMedia", true, 183, 47}, hidden("edtKJYWRMC")}},
    {"StdFormNetworkOnly",
     TTarget::StdForm,
     1,
     nullptr,
     stdFormShort,
     {{"pnlNet", true, 4, 47}, {"img_XZ", true, 51}, {"pnlDetail", true, 67}, {"pnlMedia", false, 183, 0}}},
    // Media only: the fixed tops of media mode; the form keeps its height for the name row.
    {"StdFormMediaOnly",
     TTarget::StdForm,
     2,
     nullptr,
     stdForm,
     {{"pnlNet", false, 4, 0},
      {"pnlMedia", true, 55, 47},
      {"img_XZ", true, 100},
      {"pnlDetail", true, 116},
      {"edtKJYWRMC", true, 78}}},
    {"StdFormOtherModeKeepsTheLayoutsChoice",
     TTarget::StdForm,
     7,
     nullptr,
     stdForm,
     {{"pnlNet", true, 4, 47}, {"pnlMedia", true, 55, 47}, {"pnlDetail", true, 116}}},

    // The standard base-info step (747 x 257).
    {"StdFrameBothModes",
     TTarget::StdFrame,
     0,
     nullptr,
     stdFrame,
     {{"pnlNet", true, 23, 47, 517},
      {"img_XZ", true, 70, 16},
      {"pnlDetail", true, 86, 113, 516},
      {"pnlMedia", true, 202, 47, 517},
      hidden("edtKJYWRMC")}},
    {"StdFrameBothModesMediaChosen",
     TTarget::StdFrame,
     0,
     "rbMedia",
     stdFrame,
     {{"pnlNet", true, 23, 47},
      {"pnlMedia", true, 74, 47},
      {"img_XZ", true, 121},
      {"pnlDetail", true, 137, 113},
      {"edtKJYWRMC", true, 78}}},
    {"StdFrameNetworkOnly",
     TTarget::StdFrame,
     1,
     nullptr,
     stdFrame,
     {{"pnlNet", true, 23, 47}, {"img_XZ", true, 70}, {"pnlDetail", true, 86}, hidden("pnlMedia")}},
    {"StdFrameMediaOnly",
     TTarget::StdFrame,
     2,
     nullptr,
     stdFrame,
     {hidden("pnlNet"),
      {"pnlMedia", true, 23, 47},
      {"img_XZ", true, 70},
      {"pnlDetail", true, 86},
      {"edtKJYWRMC", true, 78}}},

    // The Shanghai base-info step (836 x 307): option panels 517 x 40 one pixel apart, the arrow
    // and the detail panel (517 x 130) flush under the chosen one.
    {"ShFrameCertificate",
     TTarget::ShFrame,
     0,
     nullptr,
     shFrame,
     {{"pnlNet", true, 23, 40, 517},
      {"imgActive", true, 63, 16},
      {"pnlDetail", true, 79, 130, 517},
      {"pnlSBMM", true, 210, 40, 517},
      {"pnlMedia", true, 251, 40, 517},
      {"edtDZBSZHH", true, 5},
      {"lblDZBSZHH", true, 8},
      {"lblHint", true, -1},
      {"edtKJYWRBM", true, 65},
      {"lblKJYWRBM", true, 67},
      {"edtPrivateKey", true, 95},
      {"lblPrivateKey", true, 98},
      {"lblLinePrivateKey", true, 98, -1, -1, 14},
      hidden("edtQRNSRSBH"),
      hidden("edtKJYWRMC")}},
    {"ShFrameDeclarationPassword",
     TTarget::ShFrame,
     0,
     "rbSBMM",
     shFrame,
     {{"pnlNet", true, 23, 40},
      {"pnlSBMM", true, 64, 40},
      {"imgActive", true, 104},
      {"pnlDetail", true, 120, 130},
      {"pnlMedia", true, 251, 40},
      hidden("edtDZBSZHH"),
      hidden("lblHint"),
      {"edtKJYWRBM", true, 33},
      {"lblKJYWRBM", true, 36},
      {"edtQRNSRSBH", true, 65},
      {"lblQRNSRSBH", true, 67},
      hidden("edtPrivateKey"),
      hidden("edtKJYWRMC")}},
    {"ShFrameMedia",
     TTarget::ShFrame,
     0,
     "rbMedia",
     shFrame,
     {{"pnlNet", true, 23, 40},
      {"pnlSBMM", true, 64, 40},
      {"pnlMedia", true, 105, 40},
      {"imgActive", true, 145},
      {"pnlDetail", true, 161, 130},
      hidden("edtDZBSZHH"),
      {"edtKJYWRBM", true, 5},
      {"lblKJYWRBM", true, 8},
      {"edtQRNSRSBH", true, 37},
      {"lblQRNSRSBH", true, 39},
      {"edtKJYWRMC", true, 67},
      {"lblKJYWRMC", true, 70},
      {"lblLineKJYWRMC", true, 70, -1, -1, 14},
      hidden("edtPrivateKey")}},
    {"ShFrameNoMediaCertificate",
     TTarget::ShFrame,
     1,
     nullptr,
     shFrame,
     {{"pnlNet", true, 23},
      {"imgActive", true, 63},
      {"pnlDetail", true, 79},
      {"pnlSBMM", true, 210},
      {"pnlMedia", false, 251}}},
    {"ShFrameNoMediaDeclarationPassword",
     TTarget::ShFrame,
     1,
     "rbSBMM",
     shFrame,
     {{"pnlNet", true, 23}, {"pnlSBMM", true, 64}, {"imgActive", true, 104}, {"pnlDetail", true, 120}}},
    // Media only: the network option is hidden but keeps its room.
    {"ShFrameMediaOnly",
     TTarget::ShFrame,
     2,
     nullptr,
     shFrame,
     {{"pnlNet", false, 23},
      {"pnlSBMM", true, 64, 40},
      {"pnlMedia", true, 105, 40},
      {"imgActive", true, 145},
      {"pnlDetail", true, 161, 130},
      {"edtKJYWRMC", true, 67}}},
    {"ShFrameMediaOnlyDeclarationPassword",
     TTarget::ShFrame,
     2,
     "rbSBMM",
     shFrame,
     {{"pnlNet", false, 23}, {"pnlSBMM", true, 64}, {"imgActive", true, 104}, {"pnlDetail", true, 120}}},
};

class FormPositions : public ::testing::TestWithParam<TPositionCase>
{
};

} // namespace

TEST_P(FormPositions, EachDeclarationModePlacesThePanelsWhereTheLayoutSays)
{
    const TPositionCase& c = GetParam();
    wizardtest::WizardHost h;
    h.sys().SetValue(QStringLiteral("GetDeclareMode"), c.declareMode);
    wizardtest::TStepWindow window;
    std::unique_ptr<Tfrm_NewCompany_STD> form;
    QWidget* root = nullptr;
    switch (c.target) {
    case TTarget::StdForm:
        form = std::make_unique<Tfrm_NewCompany_STD>();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        root = form.get();
        EXPECT_EQ(form->size(), c.size);
        break;
    case TTarget::StdFrame:
        EXPECT_EQ(TFrameBaseInfo_STD(nullptr).size(), c.size);
        root = window.place<TFrameBaseInfo_STD>();
        break;
    case TTarget::ShFrame:
        EXPECT_EQ(TframeBaseInfo_SH(nullptr).size(), c.size);
        root = window.place<TframeBaseInfo_SH>();
        break;
    }
    ASSERT_NE(root, nullptr);
    if (c.click)
        QTest::mouseClick(findByName<QAbstractButton>(root, c.click), Qt::LeftButton);
    for (const TPlace& p : c.places) {
        QWidget* w = findByName<QWidget>(root, p.widget);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->isVisibleTo(root), p.shown) << p.widget;
        if (p.y >= 0) {
            EXPECT_EQ(w->y(), p.y) << p.widget;
        }
        if (p.height >= 0) {
            EXPECT_EQ(w->height(), p.height) << p.widget;
        }
        if (p.width >= 0) {
            EXPECT_EQ(w->width(), p.width) << p.widget;
        }
        if (p.x >= 0) {
            EXPECT_EQ(w->x(), p.x) << p.widget;
        }
    }
    testsupport::saveScreenshot(testsupport::renderWidget(form ? static_cast<QWidget*>(form.get()) : &window),
                                QStringLiteral("FormPositions_%1").arg(QLatin1String(c.name)));
}

INSTANTIATE_TEST_SUITE_P(Modes, FormPositions, ::testing::ValuesIn(positionCases),
                         [](const auto& info) { return std::string(info.param.name); });
