// The department and company pickers as the host shows them: real dialogs over records of the
// host's database, driven by clicks.
#include "company/pickers/TCompanyPickModel.h"
#include "company/pickers/TDepartmentListModel.h"
#include "company/pickers/TRadioColumnDelegate.h"
#include "company/pickers/TfrmSelectQYXX.h"
#include "company/pickers/Tfrm_SelectBM.h"

#include "host/tessalib/TBalloonTipForm.h"
#include "tests/common/TestSupport.h"
#include "tests/company/lists/ListsTestHost.h"

#include "shell/intf/TessalibIntf.h"
#include "ui/controls/TPNGImageButtonEx.h"

#include <QHeaderView>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using testsupport::findByName;

namespace {

// Runs inside once the dialog's modal run has started; a dialog still in its run afterwards is
// ended as the application ending would end it.
void whileShown(Tfrm_CustomDlgNew& dialog, const std::function<void()>& inside, bool* seen)
{
    QTimer::singleShot(0, &dialog, [&dialog, inside, seen] {
        *seen = true;
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        inside();
        if (dialog.inModalRun() && dialog.modalResult() == vcl::mrNone)
            dialog.setModalResult(vcl::mrCancel);
    });
}

void clickCell(QTableView* grid, int row, int column)
{
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->model()->index(row, column)).center());
}

QStringList rowTexts(const QAbstractItemModel* model, int row)
{
    QStringList texts;
    for (int column = 0; column < model->columnCount(); ++column)
        texts << model->index(row, column).data().toString();
    return texts;
}

std::shared_ptr<IKjywrInfos> departmentsOf(TListsHost& h, const QString& nsrsbh)
{
    std::shared_ptr<IKjywrInfos> list;
    EXPECT_EQ(THostServices::instance().KjywrInfoManager()->LoadKjywrInfos(list, nsrsbh, 1), 0);
    Q_UNUSED(h)
    return list;
}

const QString sharedId = QStringLiteral("91110000MA0000001X");

} // namespace

TEST(TfrmSelectBMGui, AClickAnywhereInARowChoosesIt)
{
    TListsHost h;
    for (int i = 1; i <= 3; ++i)
        h.storeDepartment(sharedId, QStringLiteral("北京甲公司"), QString::number(100 + i),
                          QStringLiteral("部门%1").arg(i), true);
    Tfrm_SelectBM picker;
    EXPECT_EQ(picker.windowTitle(), QStringLiteral("分部门申报"));
    EXPECT_EQ(picker.size(), QSize(454, 284));
    const auto list = departmentsOf(h, sharedId);
    bool seen = false;
    whileShown(
        picker,
        [&] {
            QTableView* grid = picker.Grid();
            ASSERT_EQ(grid->model()->rowCount(), 3);
            EXPECT_EQ(rowTexts(grid->model(), 0),
                      (QStringList{QStringLiteral("1"), QStringLiteral("101"), QStringLiteral("部门1"),
                                   QStringLiteral("进入")}));
            EXPECT_EQ(rowTexts(grid->model(), 2).first(), QStringLiteral("3"));
            EXPECT_TRUE(
                grid->model()->index(0, TDepartmentListModel::colEnter).data(Qt::FontRole).value<QFont>().underline());
            QStringList captions;
            for (int c = 0; c < grid->model()->columnCount(); ++c)
                captions << grid->model()->headerData(c, Qt::Horizontal).toString();
            EXPECT_EQ(captions,
                      (QStringList{QStringLiteral("序号"), QStringLiteral("部门编号"), QStringLiteral("部门名称"),
                                   QStringLiteral("操作")}));
            testsupport::saveScreenshot(picker.grab().toImage(), QStringLiteral("Tfrm_SelectBM"));
            // The number of the second row, not its "进入".
            clickCell(grid, 1, TDepartmentListModel::colIndex);
        },
        &seen);
    const auto chosen = picker.ViewIntf()->Select(list);
    EXPECT_TRUE(seen);
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->GetBranchNo(), QStringLiteral("102"));
    EXPECT_EQ(picker.modalResult(), vcl::mrOk);
}

TEST(TfrmSelectBMGui, TheCloseButtonChoosesNothing)
{
    TListsHost h;
    h.storeDepartment(sharedId, QStringLiteral("北京甲公司"), QStringLiteral("101"), QStringLiteral("部门1"), true);
    Tfrm_SelectBM picker;
    bool seen = false;
    whileShown(
        picker, [&] { QTest::mouseClick(picker.sbtn_Close(), Qt::LeftButton); }, &seen);
    EXPECT_EQ(picker.ViewIntf()->Select(departmentsOf(h, sharedId)), nullptr);
    EXPECT_TRUE(seen);
    EXPECT_EQ(picker.modalResult(), vcl::mrCancel);
}

TEST(TfrmSelectBMGui, ShowSelectDepartmentWithoutCandidatesAnswersTheClose)
{
    TListsHost h;
    std::shared_ptr<IKjywrInfo> item;
    bool seen = false;
    QTimer::singleShot(0, testsupport::testScope(), [&] {
        auto* picker = qobject_cast<Tfrm_SelectBM*>(QApplication::activeModalWidget());
        ASSERT_NE(picker, nullptr);
        seen = true;
        EXPECT_EQ(picker->Grid()->model()->rowCount(), 0);
        QTest::mouseClick(picker->sbtn_Close(), Qt::LeftButton);
    });
    EXPECT_EQ(Tfrm_SelectBM::ShowSelectDepartment(nullptr, item), vcl::mrCancel);
    EXPECT_TRUE(seen);
    EXPECT_EQ(item, nullptr);
    const auto windows = QApplication::topLevelWidgets();
    EXPECT_EQ(std::count_if(windows.begin(), windows.end(), [](QWidget* w) { return qobject_cast<Tfrm_SelectBM*>(w); }),
              0)
        << "the picker is freed";
}

namespace {

struct PickCellCase
{
    const char* name;
    QString taxOffice;
    double registerDate;
    QString shownOffice;
    QString shownDate;
};

void PrintTo(const PickCellCase& c, std::ostream* os)
{
    *os << c.name;
}

const PickCellCase pickCellCases[] = {
    {"PrefixRemoved", QStringLiteral("国家税务总局北京市海淀区税务局"), 43831, QStringLiteral("北京市海淀区税务局"),
     QStringLiteral("2020-01-01")},
    {"PrefixElsewhereKept", QStringLiteral("北京市国家税务总局海淀分局"), 0,
     QStringLiteral("北京市国家税务总局海淀分局"), QString()},
    {"NeverSetDateEmpty", QStringLiteral("海淀区税务局"), TCompanyPickModel::MinDateTime,
     QStringLiteral("海淀区税务局"), QString()},
};

class TfrmSelectQYXXCells : public ::testing::TestWithParam<PickCellCase>
{
};

} // namespace

TEST_P(TfrmSelectQYXXCells, ListsTheCompanysData)
{
    const PickCellCase& c = GetParam();
    TListsHost h;
    auto company = h.store(sharedId, QStringLiteral("北京甲公司"));
    company->SetTaxOffice(c.taxOffice);
    company->SetTaxBranch(QStringLiteral("国家税务总局第一税务所"));
    company->SetRegisterDate(c.registerDate);
    company->SetRegisterType(QStringLiteral("单位纳税人税务登记"));
    company->SetTaxpayerState(QStringLiteral("正常"));
    company->SetLegalPerson(QStringLiteral("张三"));
    company->SetAddress(QStringLiteral("北京市海淀区一号"));
    company->SetPhone(QStringLiteral("010-88880000"));
    ASSERT_EQ(company->Save(QStringLiteral("SAVETYPE=UPDATE;")), 0);
    TCompanyPickModel model;
    model.SetCompanies(departmentsOf(h, sharedId));
    EXPECT_EQ(
        rowTexts(&model, 0),
        (QStringList{QString(), QStringLiteral("北京甲公司"), c.shownDate, c.shownOffice, QStringLiteral("第一税务所"),
                     QStringLiteral("单位纳税人税务登记"), QStringLiteral("正常"), QStringLiteral("张三"),
                     QStringLiteral("北京市海淀区一号"), QStringLiteral("010-88880000")}));
    EXPECT_EQ(model.index(0, 0).data(Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Unchecked);
}

INSTANTIATE_TEST_SUITE_P(Texts, TfrmSelectQYXXCells, ::testing::ValuesIn(pickCellCases),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

// Two companies under one taxpayer id.
struct TPickHost : TListsHost
{
    TPickHost()
    {
        first = store(sharedId, QStringLiteral("北京甲公司"));
        second = store(sharedId, QStringLiteral("北京甲公司分公司"));
        second->SetTaxOffice(QStringLiteral("国家税务总局北京市海淀区税务局"));
        EXPECT_EQ(second->Save(QStringLiteral("SAVETYPE=UPDATE;")), 0);
        list = departmentsOf(*this, sharedId);
    }
    std::shared_ptr<TKjywrInfo> first;
    std::shared_ptr<TKjywrInfo> second;
    std::shared_ptr<IKjywrInfos> list;
};

const QString pickQuestion =
    QStringLiteral("您选择的单位为【北京甲公司分公司】，主管税务机关为【国家税务总局北京市海淀区税务局】，是否继续？");

void clickRadio(TfrmSelectQYXX& picker, int row)
{
    QTableView* grid = picker.Grid();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      TRadioColumnDelegate::RadioRect(grid->visualRect(picker.Model()->index(row, 0))).center());
}

} // namespace

TEST(TfrmSelectQYXXGui, TheConfirmationNamesTheCompanyAndItsFullTaxOffice)
{
    TPickHost h;
    h.answerConfirm(true);
    TfrmSelectQYXX picker;
    EXPECT_EQ(picker.windowTitle(), QStringLiteral("单位选择"));
    EXPECT_EQ(picker.size(), QSize(1118, 342));
    bool seen = false;
    whileShown(
        picker,
        [&] {
            testsupport::saveScreenshot(picker.grab().toImage(), QStringLiteral("TfrmSelectQYXX"));
            clickRadio(picker, 0);
            clickRadio(picker, 1);
            EXPECT_EQ(picker.Model()->CheckedRow(), 1) << "one radio button at a time";
            EXPECT_EQ(picker.Model()->index(0, 0).data(Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Unchecked);
            QTest::mouseClick(findByName<TPNGImageButtonEx>(&picker, "btnSave"), Qt::LeftButton);
        },
        &seen);
    const auto picked = picker.ViewIntf()->Pick(h.list);
    EXPECT_TRUE(seen);
    ASSERT_NE(picked, nullptr);
    EXPECT_EQ(picked->GetId(), h.second->GetId());
    EXPECT_EQ(h.messages(), QStringList{pickQuestion});
}

TEST(TfrmSelectQYXXGui, TheTitleBarButtonRunsTheConfirmation)
{
    TPickHost h;
    h.access->UIService()->SetNextConfirmAnswers({false, true});
    TfrmSelectQYXX picker;
    std::shared_ptr<IKjywrInfo> item;
    bool seen = false;
    whileShown(
        picker,
        [&] {
            QTest::mouseClick(picker.sbtn_Close(), Qt::LeftButton);
            EXPECT_TRUE(picker.isVisible()) << "no company yet: the picker stays";
            QTest::keyClick(&picker, Qt::Key_Escape);
            EXPECT_TRUE(picker.isVisible()) << "Escape does not dismiss it either";
            clickRadio(picker, 1);
            QTest::mouseClick(picker.sbtn_Close(), Qt::LeftButton);
            EXPECT_EQ(picker.modalResult(), vcl::mrNone) << "answered no: it stays";
            QTest::mouseClick(picker.sbtn_Close(), Qt::LeftButton);
        },
        &seen);
    EXPECT_EQ(picker.ShowSelectCompany(h.list, item), 0);
    EXPECT_TRUE(seen);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetId(), h.second->GetId());
    EXPECT_EQ(h.messages(), (QStringList{QStringLiteral("请选择一家企业！"), pickQuestion, pickQuestion}));
}

TEST(TfrmSelectQYXXGui, AnsweringNoThenLeavingPicksNothing)
{
    TPickHost h;
    h.answerConfirm(false);
    TfrmSelectQYXX picker;
    bool seen = false;
    whileShown(
        picker,
        [&] {
            clickRadio(picker, 1);
            QTest::mouseClick(findByName<TPNGImageButtonEx>(&picker, "btnSave"), Qt::LeftButton);
        },
        &seen);
    EXPECT_EQ(picker.ViewIntf()->Pick(h.list), nullptr);
    std::shared_ptr<IKjywrInfo> item = h.first;
    whileShown(
        picker, [] {}, &seen);
    EXPECT_EQ(picker.ShowSelectCompany(h.list, item), -1);
    EXPECT_EQ(item, h.first) << "left as it was";
}

TEST(TfrmSelectQYXXGui, ABalloonShowsTheFullTextOverItsCell)
{
    TPickHost h;
    TfrmSelectQYXX picker;
    bool seen = false;
    whileShown(
        picker,
        [&] {
            QTableView* grid = picker.Grid();
            const QRect office = picker.TextRect(1, TCompanyPickModel::colTaxOffice);
            ASSERT_TRUE(office.isValid());
            QTest::mouseMove(grid->viewport(), office.center());
            TBalloonTipForm* balloon = tessalib::CurrentBalloon();
            ASSERT_NE(balloon, nullptr);
            EXPECT_EQ(balloon->text(), QStringLiteral("国家税务总局北京市海淀区税务局")) << "the full text";
            // Outside the text of a cell, and over a column without a balloon, it closes.
            const QRect cell = grid->visualRect(picker.Model()->index(1, TCompanyPickModel::colTaxOffice));
            QTest::mouseMove(grid->viewport(), QPoint(cell.left() + 1, cell.center().y()));
            EXPECT_TRUE(QTest::qWaitFor(
                [] { return !tessalib::CurrentBalloon() || !tessalib::CurrentBalloon()->isVisible(); }, 1000));
        },
        &seen);
    picker.ViewIntf()->Pick(h.list);
    EXPECT_TRUE(seen);
}
