// The company view as the host shows it: a real dialog over a database of a few companies, driven
// by keys and clicks; and the export through which the host's selector shows it.
#include "company/lists/TFrmCompanyMgrView.h"
#include "company/lists/CompanyMgrExport.h"
#include "company/lists/TCompanyGrid.h"
#include "company/lists/TCompanyGridModel.h"
#include "company/lists/TCompanyGridProxy.h"

#include "host/qvhost/TMainFrame.h"
#include "host/services/TServiceFactory.h"
#include "host/services/config/TSysConfig.h"
#include "host/services/config/TUserConfig.h"
#include "host/services/store/TPlatformManager.h"
#include "platform/TApplication.h"
#include "tests/common/TestSupport.h"
#include "tests/company/lists/ListsTestHost.h"

#include "ui/controls/TPNGImageButtonEx.h"
#include "ui/controls/TYRNEdit.h"
#include "ui/controls/TYRNSpeedButton.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using testsupport::findByName;
using testsupport::typeText;

namespace {

using Col = TCompanyGridModel::TColumn;

// Three companies, the first of them the one in use, and the host's main window.
struct TViewHost : TListsHost
{
    // The order of the stores fixes the rows the tests click: a is listed at row 0, b at row 1 and
    // c at row 2. A company added here has to go after c, or those row numbers and the counts of
    // three shift.
    TViewHost()
    {
        a = store(QStringLiteral("91110000MA0000001X"), QStringLiteral("北京甲科技有限公司"), QStringLiteral("老客户"));
        b = store(QStringLiteral("91110000MA0000002Y"), QStringLiteral("北京乙商贸有限公司"));
        c = store(QStringLiteral("91310000MA0000003Z"), QStringLiteral("上海丙实业有限公司"));
        enter(a);
        storeOfficer();
    }
    // Gives 0 when no company is in use, so a comparison with a stored company's id fails plainly
    // instead of following a null pointer.
    qint32 currentId() const
    {
        const auto current = access->GetCurrentCompany();
        return current ? current->GetId() : 0;
    }

    std::shared_ptr<TKjywrInfo> a;
    std::shared_ptr<TKjywrInfo> b;
    std::shared_ptr<TKjywrInfo> c;
    // Declared last, so the window is destroyed before the three records and the base host.
    TMainFrame mainFrame;
};

// The event goes to the viewport, because an item view takes its cell clicks there and the grid's
// rectangles are in viewport coordinates.
void clickAt(TCompanyGrid* grid, const QPoint& at)
{
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
}

// The row counts the rows shown, so after a search row 0 is the first match and not the first
// company of the host.
void clickEnterImage(TCompanyGrid* grid, int row)
{
    clickAt(grid, grid->EnterImageRect(row).center());
}

// A name that finds no button makes this a silent no-op, so a test must check an effect of the
// click to notice a misspelt name.
void clickButton(QWidget* form, const char* name)
{
    if (auto* button = findByName<TYRNSpeedButton>(form, name))
        QTest::mouseClick(button, Qt::LeftButton);
}

// Runs inside once the view's modal run has started; a view still open afterwards is closed with
// its title-bar button, as the user would.
void whileShown(TFrmCompanyMgrView& view, const std::function<void(TFrmCompanyMgrView&, TCompanyGrid*)>& inside,
                bool* seen)
{
    // This has to be queued before the blocking call that shows the view: the zero timer waits for
    // the event loop, and that loop is the modal run itself. The function is captured by value
    // because whileShown returns before it runs, while seen is a bare pointer that must outlive
    // the run.
    QTimer::singleShot(0, &view, [&view, inside, seen] {
        *seen = true;
        // Rectangles and clicks mean little before the window is on screen, so the steps wait for
        // that first.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
        inside(view, view.Grid());
        // Without this close a callback that chooses nothing would leave Select blocked for good.
        // It also covers a failed ASSERT inside the callback, which leaves just that lambda and
        // not the test. When the callback has already ended the run, the result is no longer
        // mrNone and nothing is clicked.
        if (view.inModalRun() && view.modalResult() == vcl::mrNone)
            QTest::mouseClick(view.sbtn_Close(), Qt::LeftButton);
    });
}

// The host's Select with List.
std::shared_ptr<IKjywrInfo> runSelectWith(TFrmCompanyMgrView& view, const std::shared_ptr<IKjywrInfos>& List,
                                          const std::function<void(TFrmCompanyMgrView&, TCompanyGrid*)>& inside)
{
    // Starts false and is checked after the run: if the callback never ran, its expectations would
    // be skipped and the test would pass without having tested anything.
    bool seen = false;
    whileShown(view, inside, &seen);
    // Blocks until the modal run ends, with the queued callback running inside it. The result is
    // null when the view was closed without a choice.
    auto chosen = view.ViewIntf()->Select(List);
    EXPECT_TRUE(seen);
    return chosen;
}

// The host's Select as its flow makes it, handing every company it has.
std::shared_ptr<IKjywrInfo> runSelect(TFrmCompanyMgrView& view,
                                      const std::function<void(TFrmCompanyMgrView&, TCompanyGrid*)>& inside)
{
    return runSelectWith(view, THostServices::instance().KPRXCompanyManager()->GetKjywrInfos(), inside);
}

// Until the view's drop shadow is up and the view active again: the offscreen platform activates
// the shadow when it shows, which would take the focus from an edit going on.
void settle(QWidget& view)
{
    // Without translucent windows there is no shadow to wait for.
    (void)QTest::qWaitFor(
        [] {
            // The shadow is a top-level window of its own, so it is looked up by class name among
            // the application's windows rather than among the view's children.
            const auto tops = QApplication::topLevelWidgets();
            return std::any_of(tops.begin(), tops.end(),
                               [](QWidget* w) { return w->isVisible() && w->inherits("TFormShadow"); });
        },
        1000);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&view));
}

// A missing label gives an empty string, which then fails against the expected number instead of
// crashing.
QString label(QWidget* form, const char* name)
{
    auto* l = findByName<QLabel>(form, name);
    return l ? l->text() : QString();
}

} // namespace

TEST(TFrmCompanyMgrViewGui, SearchByKeysThenTheEnterImageChoosesTheCompany)
{
    TViewHost h;
    // Built after the host and so destroyed before it. The same holds wherever the tests declare
    // the two in this order.
    TFrmCompanyMgrView view;
    EXPECT_EQ(view.windowTitle(), QStringLiteral("多企业管理"));
    EXPECT_EQ(view.lblSysTitle()->text(), QStringLiteral("企业管理"));
    EXPECT_EQ(view.size(), QSize(846, 437));
    const auto chosen = runSelect(view, [&](TFrmCompanyMgrView& v, TCompanyGrid* grid) {
        EXPECT_EQ(grid->ShownCount(), 3);
        EXPECT_EQ(grid->currentIndex().row(), 0);
        EXPECT_TRUE(grid->hasFocus());
        EXPECT_FALSE(findByName<QWidget>(&v, "btnDelete")->isVisible()) << "hidden all through the first showing";
        testsupport::saveScreenshot(v.grab().toImage(), QStringLiteral("TFrmCompanyMgrView"));
        // The leading space is deliberate: the search must still find b, whose id
        // 91110000MA0000002Y contains MA0000002. The ids of a and c carry MA0000001 and MA0000003,
        // so one row is left.
        QTest::keyClicks(findByName<TYRNEdit>(&v, "edtNSRSBH"), QStringLiteral(" MA0000002"));
        clickButton(&v, "btnSearch");
        ASSERT_EQ(grid->ShownCount(), 1);
        EXPECT_EQ(grid->CompanyAt(0)->GetName(), QStringLiteral("北京乙商贸有限公司"));
        EXPECT_EQ(label(&v, "lbl_QYZS"), QStringLiteral("3")) << "a search leaves the totals";
        EXPECT_TRUE(findByName<QWidget>(&v, "btnDelete")->isVisible());
        // Row 0 now means b, the single match; before the search it was a.
        clickEnterImage(grid, 0);
    });
    // The result is checked after the run because Select hands over the company just when it
    // returns, with the view hidden and the main window enabled again.
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->GetId(), h.b->GetId());
    EXPECT_EQ(view.modalResult(), vcl::mrOk);
    EXPECT_FALSE(view.isVisible());
    EXPECT_TRUE(h.mainFrame.isEnabled());
    // The click on the enter image leaves a value under this key. The test asks that it is there,
    // not what it says.
    EXPECT_FALSE(
        h.access->UserConfig()->ReadString(QStringLiteral("XNCJ"), QStringLiteral("ClickEnter"), QString()).isEmpty());
    EXPECT_EQ(h.currentId(), h.a->GetId()) << "the view only chooses; the host switches";

    // Without a list the view reads the host's.
    const auto closed = runSelectWith(view, nullptr, [&](TFrmCompanyMgrView&, TCompanyGrid* grid) {
        EXPECT_EQ(grid->ShownCount(), 1) << "the search fields keep their text";
        EXPECT_EQ(grid->CompanyAt(0)->GetId(), h.b->GetId());
    });
    EXPECT_EQ(closed, nullptr);
    EXPECT_EQ(view.modalResult(), vcl::mrCancel);
}

// Two of the host's three companies, as a host might hand them.
std::shared_ptr<IKjywrInfos> twoOf(TViewHost& h)
{
    // The new list holds the very record objects of the host fixture, which lets a test tell by
    // address whether the view shows these or its own.
    auto list = THostServices::instance().KjywrInfoManager()->NewKjywrInfos();
    list->Add(h.a);
    list->Add(h.b);
    return list;
}

// The list handed is not read: the view lists every company of the host, read by itself.
TEST(TFrmCompanyMgrViewGui, SelectGivenTwoCompaniesShowsAllTheHostHas)
{
    TViewHost h;
    TFrmCompanyMgrView view;
    const auto handed = twoOf(h);
    runSelectWith(view, handed, [&](TFrmCompanyMgrView& v, TCompanyGrid* grid) {
        ASSERT_EQ(grid->ShownCount(), 3);
        EXPECT_EQ(grid->CompanyAt(2)->GetId(), h.c->GetId());
        EXPECT_EQ(label(&v, "lbl_QYZS"), QStringLiteral("3"));
        // Compares addresses, not contents: rows 0 and 1 are the same companies as the two handed,
        // yet must be other objects. The loop stops at 2 because the handed list has no third
        // item.
        for (int row = 0; row < 2; ++row)
            EXPECT_NE(grid->CompanyAt(row), handed->GetItem(row)) << "the host's own records, row " << row;
    });
}

// Once its run has ended the hidden view holds no company: not the rows, not the selection of a
// delete, not the company chosen (the caller has it), not the declarations.
TEST(TFrmCompanyMgrViewGui, TheCompaniesAreLetGoAfterTheRun)
{
    TViewHost h;
    h.declare(h.b, TDeclareInfo::StateSent);
    TFrmCompanyMgrView view;
    // Weak pointers watch the records without keeping them alive, so expired() tells whether
    // anyone still holds one.
    std::vector<std::weak_ptr<IKjywrInfo>> rows;
    const auto chosen = runSelect(view, [&](TFrmCompanyMgrView& v, TCompanyGrid* grid) {
        ASSERT_EQ(grid->ShownCount(), 3);
        for (int row = 0; row < 3; ++row)
            rows.push_back(grid->CompanyAt(row));
        EXPECT_GE(v.Declarations()->IndexOfCompany(h.b->GetId()), 0);
        // A delete the user does not confirm leaves its selection behind: every company.
        clickButton(&v, "btnSearch");
        // The search before this brings up the delete button, which is hidden at the first
        // showing. Without it the click on btnDelete would have no visible button to land on.
        grid->SetAllChecked(true);
        // The answer has to be in place before the click, because the question is asked while the
        // click is being handled.
        h.answerConfirm(false);
        clickButton(&v, "btnDelete");
        EXPECT_EQ(h.messages(), QStringList{QStringLiteral("确认删除所选企业吗？")});
        clickEnterImage(grid, 1);
    });
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->GetId(), h.b->GetId());
    EXPECT_EQ(view.Grid()->ShownCount(), 0);
    // A negative index means the company has no entry, so the declarations read for the run are
    // gone as well.
    EXPECT_LT(view.Declarations()->IndexOfCompany(h.b->GetId()), 0);
    ASSERT_EQ(rows.size(), 3u);
    // Rows 0 and 2 must have expired. Row 1 is b, which the local variable chosen still holds, so
    // it has to be alive: a view that kept its rows would fail for 0 and 2.
    for (size_t row = 0; row < rows.size(); ++row)
        EXPECT_EQ(rows[row].expired(), row != 1) << row;
}

// The host lists by taxpayer id here, so the first listed company is not the one of the smallest
// id; it is the declared one.
TEST(TFrmCompanyMgrViewGui, TotalsCountTheFirstListedCompanyWhenItIsDeclared)
{
    TListsHost h;
    h.listByNsrsbh();
    // Stored first and so given the smaller id, but its taxpayer id ends in 3, which puts it last
    // in the list. The listed order is 企业甲, 企业乙, 企业丙, the reverse of what ids alone would suggest
    // for the first and last.
    const auto smallestId = h.store(QStringLiteral("91110000000000003"), QStringLiteral("企业丙"));
    const auto listedFirst = h.store(QStringLiteral("91110000000000001"), QStringLiteral("企业甲"));
    h.store(QStringLiteral("91110000000000002"), QStringLiteral("企业乙"));
    // Guards the premise of the test: were the first listed company also the one with the smallest
    // id, a total that started from the wrong company could go unnoticed.
    ASSERT_LT(smallestId->GetId(), listedFirst->GetId());
    h.declare(listedFirst, TDeclareInfo::StateSent);
    TFrmCompanyMgrView view;
    runSelect(view, [&](TFrmCompanyMgrView& v, TCompanyGrid* grid) {
        ASSERT_EQ(grid->ShownCount(), 3);
        ASSERT_EQ(grid->CompanyAt(0)->GetId(), listedFirst->GetId()) << "listed in the host's order";
        ASSERT_NE(grid->FocusedCompany(), nullptr);
        EXPECT_EQ(grid->FocusedCompany()->GetId(), listedFirst->GetId()) << "the first listed row is focused";
        EXPECT_EQ(label(&v, "lbl_QYZS"), QStringLiteral("3"));
        // One of the three is declared, which leaves 3 - 1 = 2 for the label of the undeclared. A
        // count that skipped the first listed row would show 0 here.
        EXPECT_EQ(label(&v, "lbl_YSB"), QStringLiteral("1"));
        EXPECT_EQ(label(&v, "lbl_WSB"), QStringLiteral("2"));
        // Read through the proxy, so row 0 is the first row as shown.
        EXPECT_EQ(grid->Proxy()->index(0, Col::colDeclareState).data().toString(),
                  TDeclareInfo::stateText(TDeclareInfo::StateSent));
        EXPECT_EQ(grid->Proxy()->index(2, Col::colDeclareState).data().toString(), QStringLiteral("未申报"));
    });
}

namespace {

struct LimitCase
{
    const char* name;
    bool limitOn;
    int maximum; // of the system parameters; the host has three companies
    bool refused;
};

// Googletest finds this overload through the namespace of the type and prints the case name on a
// failure instead of the bytes of the struct, so it has to stay in the same namespace as the
// struct.
void PrintTo(const LimitCase& c, std::ostream* os)
{
    *os << c.name;
}

// With three companies stored, adding is refused when the count has reached the maximum: 3 against
// 3 and 3 against 2 are refused, 3 against 4 is allowed. With the limit off the same 3 against 3
// is allowed.
const LimitCase limitCases[] = {
    {"AtTheMaximumRefused", true, 3, true},
    {"OneBelowTheMaximumAllowed", true, 4, false},
    {"AboveTheMaximumRefused", true, 2, true},
    {"LimitOffAllowedAtTheMaximum", false, 3, false},
};

// Holds no state: it gives TEST_P a suite name and the type of its parameter.
class TFrmCompanyMgrViewLimit : public ::testing::TestWithParam<LimitCase>
{
};

// Clicks the add button; whatever form the click opens is closed again. The form's class, or empty
// when none opened.
QString clickAdd(TFrmCompanyMgrView& view)
{
    QString opened;
    // A local timer rather than a static single shot: if the click opens no form and returns at
    // once, the timer dies with this function and cannot fire later into variables that are gone.
    QTimer closer;
    closer.setSingleShot(true);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        QWidget* form = QApplication::activeModalWidget();
        // When adding was refused the active modal widget is the view itself, which must not be
        // taken for an opened form and closed.
        if (!form || form == &view)
            return;
        // The class name is copied before the click, since the form may no longer exist once it
        // has been closed.
        opened = QLatin1String(form->metaObject()->className());
        QTest::mouseClick(findByName<QAbstractButton>(form, "btnCloseSBMS"), Qt::LeftButton);
    });
    // Started before the click, because an opened form runs its own modal loop inside clickButton,
    // and that call returns after the form has been closed.
    closer.start(0);
    clickButton(&view, "btnAdd");
    return opened;
}

} // namespace

TEST_P(TFrmCompanyMgrViewLimit, AddingStopsAtTheMaximumNumberOfCompanies)
{
    const LimitCase& c = GetParam();
    TViewHost h;
    // Both parameters are set before the view is built and shown.
    EXPECT_TRUE(h.access->SysConfig()->SetValue(QStringLiteral("IsCompanyLimitOn"), c.limitOn));
    EXPECT_TRUE(h.access->SysConfig()->SetValue(QStringLiteral("GetMaxCompanyCount"), c.maximum));
    TFrmCompanyMgrView view;
    QString opened;
    runSelect(view, [&](TFrmCompanyMgrView& v, TCompanyGrid*) { opened = clickAdd(v); });
    EXPECT_EQ(opened.isEmpty(), c.refused) << opened.toStdString();
    // The message names the maximum and not the present count: in the case with maximum 2 it says
    // 2, although three companies exist.
    EXPECT_EQ(h.messages(),
              c.refused ? QStringList{QStringLiteral("为保证系统正常运行，最多可添加%1户企业").arg(c.maximum)}
                        : QStringList());
}

// The case name becomes the end of the test's name, as in
// AddingStopsAtTheMaximumNumberOfCompanies/AtTheMaximumRefused. Googletest wants these names
// unique and without spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Add, TFrmCompanyMgrViewLimit, ::testing::ValuesIn(limitCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The limit counts the host's companies as the host lists them at the click: not the list handed
// to Select, nor the rows shown.
TEST(TFrmCompanyMgrViewGui, AddingCountsTheCompaniesTheHostHasAtTheClick)
{
    TViewHost h;
    EXPECT_TRUE(h.access->SysConfig()->SetValue(QStringLiteral("IsCompanyLimitOn"), true));
    EXPECT_TRUE(h.access->SysConfig()->SetValue(QStringLiteral("GetMaxCompanyCount"), 3));
    const QString refusal = QStringLiteral("为保证系统正常运行，最多可添加%1户企业");
    TFrmCompanyMgrView view;
    QString opened;
    // The maximum is 3 and the handed list has two companies. Counting that list would give 2 and
    // open a form; counting the host's gives 3 and refuses.
    runSelectWith(view, twoOf(h), [&](TFrmCompanyMgrView& v, TCompanyGrid*) { opened = clickAdd(v); });
    EXPECT_EQ(opened.toStdString(), "") << "three companies, though two were handed";
    EXPECT_EQ(h.messages(), QStringList{refusal.arg(3)});

    EXPECT_TRUE(h.access->SysConfig()->SetValue(QStringLiteral("GetMaxCompanyCount"), 4));
    // Drops the first refusal, so that the check at the end sees the second one alone.
    h.access->UIService()->ClearMessages();
    runSelect(view, [&](TFrmCompanyMgrView& v, TCompanyGrid* grid) {
        // A fourth company arrives by another road while three are shown.
        h.store(QStringLiteral("91110000MA0000004W"), QStringLiteral("北京丁咨询有限公司"));
        // The rows shown stay at three although four companies are stored now. The refusal with a
        // maximum of 4 can therefore come just from a fresh count at the click, as 3 would still
        // have been allowed.
        EXPECT_EQ(grid->ShownCount(), 3);
        opened = clickAdd(v);
    });
    EXPECT_EQ(opened.toStdString(), "");
    EXPECT_EQ(h.messages(), QStringList{refusal.arg(4)});
}

namespace {

struct InUseCase
{
    const char* name;
    // The two cases differ in this remark alone, so it decides whether the company in use can be
    // chosen again.
    QString remark;
    bool chosen;
};

void PrintTo(const InUseCase& c, std::ostream* os)
{
    *os << c.name;
}

const InUseCase inUseCases[] = {
    {"AlreadyInUseChoosesNothing", QString(), false},
    {"StillBeingSetUpIsChosen", QStringLiteral("unlocalinit"), true},
};

class TFrmCompanyMgrViewInUse : public ::testing::TestWithParam<InUseCase>
{
};

} // namespace

TEST_P(TFrmCompanyMgrViewInUse, EnterImageOfTheCompanyInUse)
{
    TViewHost h;
    h.a->SetRemark(GetParam().remark);
    TFrmCompanyMgrView view;
    const auto chosen = runSelect(view, [&](TFrmCompanyMgrView&, TCompanyGrid* grid) { clickEnterImage(grid, 0); });
    // Both cases end with mrOk, even the one that chooses nothing, while closing the view gives
    // mrCancel. A caller has to go by the returned company and not by the modal result.
    EXPECT_EQ(view.modalResult(), vcl::mrOk);
    EXPECT_EQ(chosen != nullptr, GetParam().chosen);
    EXPECT_TRUE(h.mainFrame.isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Enter, TFrmCompanyMgrViewInUse, ::testing::ValuesIn(inUseCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The host fails right after the view hid for the click: the view comes back with its modal run
// going on, the failure is in the log, and the user can try again.
TEST(TFrmCompanyMgrViewGui, AHostFailureAfterTheClickBringsTheViewBack)
{
    TViewHost h;
    TFrmCompanyMgrView view;
    bool backInRun = false;
    bool mainFrameEnabled = false;
    const auto chosen = runSelect(view, [&](TFrmCompanyMgrView& v, TCompanyGrid* grid) {
        // Hits the next write of the user configuration, which is the one the enter image makes.
        // It is armed for one write, so the second click below goes through.
        h.access->UserConfig()->RaiseOnNextWrite();
        clickEnterImage(grid, 1);
        // Taken inside the run and checked after it, since the second click hides the view and
        // ends the run.
        backInRun = v.isVisible() && v.inModalRun() && v.modalResult() == vcl::mrNone;
        mainFrameEnabled = h.mainFrame.isEnabled();
        clickEnterImage(grid, 1);
    });
    EXPECT_TRUE(backInRun) << "shown again, its modal run still going";
    EXPECT_TRUE(mainFrameEnabled);
    ASSERT_NE(chosen, nullptr) << "the second click chose";
    EXPECT_EQ(chosen->GetId(), h.b->GetId());
    // Exactly one line: the failing click is logged once, and the click that succeeds adds no such
    // line.
    EXPECT_TRUE(h.host.logLines().filter(QStringLiteral("[TFrmCompanyMgrView.VSTMainClick]用户配置无法写入")).size()
                == 1)
        << h.host.logLines().join(QLatin1Char('\n')).toStdString();
}

TEST(TFrmCompanyMgrViewGui, EnterKeySwitchesTheHostAndAFailedSwitchSaysWhy)
{
    TViewHost h;
    TFrmCompanyMgrView view;
    QString failure;
    const auto chosen = runSelect(view, [&](TFrmCompanyMgrView& v, TCompanyGrid* grid) {
        // Return acts on the focused row, so this click first moves the focus from row 0 to b.
        clickAt(grid, grid->CellRect(1, Col::colName).center());
        QTest::keyClick(grid, Qt::Key_Return);
        // Already true while the view is still open: the key makes the switch itself, whereas the
        // enter image leaves it to whoever called Select.
        EXPECT_EQ(h.currentId(), h.b->GetId());
        EXPECT_TRUE(h.system->Calls().contains(QStringLiteral("CompaniesChanged")));
        EXPECT_TRUE(v.isVisible()) << "Enter switches and leaves the view open";
        EXPECT_TRUE(h.messages().isEmpty());
        // A company whose record is gone cannot be switched to: the host's reason is shown.
        h.removeRow(h.c->GetId());
        clickAt(grid, grid->CellRect(2, Col::colName).center());
        QTest::keyClick(grid, Qt::Key_Return);
        // Kept at once, right after the failed switch, so that a later call on the manager cannot
        // replace the error before it is compared with the message shown.
        failure = h.companies->GetLastError()->GetMessage();
    });
    // Switching by key is not a choice: the run ends through the close button and Select returns
    // null, although b is in use by then.
    EXPECT_EQ(chosen, nullptr);
    EXPECT_FALSE(failure.isEmpty());
    EXPECT_EQ(h.messages(), QStringList{failure});
    EXPECT_EQ(h.currentId(), h.b->GetId());
}

namespace {

struct DeleteCase
{
    const char* name;
    // A function rather than a list of rows, because the rectangles to click exist just while the
    // grid is shown.
    std::function<void(TCompanyGrid*)> check; // which rows to check
    // Handed out in order as questions are asked. Empty where no question is expected.
    QList<bool> confirmAnswers;
    QStringList boxes; // messages and confirmations, in order
    QList<int> remaining; // of a, b, c (0, 1, 2)
};

void PrintTo(const DeleteCase& c, std::ostream* os)
{
    *os << c.name;
}

// Has to stay above deleteCases: globals of one source file are initialised from top to bottom,
// and the cases copy this string.
const QString deleteQuestion = QStringLiteral("确认删除所选企业吗？");

// Row 0 starts out checked, so one click on its box leaves nothing checked and brings the request
// to select a company. In the last case a, b and c are checked: b and c go, a is in use and stays,
// and its message follows the question.
const DeleteCase deleteCases[] = {
    {"NoneChecked",
     [](TCompanyGrid* grid) { clickAt(grid, grid->CheckBoxRect(0).center()); },
     {},
     {QStringLiteral("请选择需要删除的企业。")},
     {0, 1, 2}},
    {"ConfirmationRefused",
     [](TCompanyGrid* grid) { clickAt(grid, grid->CellRect(1, Col::colName).center()); },
     {false},
     {deleteQuestion},
     {0, 1, 2}},
    {"CurrentCompanyKept",
     [](TCompanyGrid* grid) { grid->SetAllChecked(true); },
     {true},
     {deleteQuestion, QStringLiteral("不能删除当前登录的企业。")},
     {0}},
};

class TFrmCompanyMgrViewDelete : public ::testing::TestWithParam<DeleteCase>
{
};

} // namespace

TEST_P(TFrmCompanyMgrViewDelete, DeletesTheCheckedCompaniesButTheOneInUse)
{
    const DeleteCase& c = GetParam();
    TViewHost h;
    h.access->UIService()->SetNextConfirmAnswers(c.confirmAnswers);
    TFrmCompanyMgrView view;
    runSelect(view, [&](TFrmCompanyMgrView& v, TCompanyGrid* grid) {
        // A search refreshes the rows, and the delete button shows.
        clickButton(&v, "btnSearch");
        c.check(grid);
        clickButton(&v, "btnDelete");
        // The grid and the total must follow the delete while the view is still open, not at its
        // next showing.
        EXPECT_EQ(grid->ShownCount(), c.remaining.size());
        EXPECT_EQ(label(&v, "lbl_QYZS"), QString::number(c.remaining.size()));
        // The delete button stays while three companies are left and goes away when a single one
        // remains, as after the confirmed delete.
        EXPECT_EQ(findByName<QWidget>(&v, "btnDelete")->isVisible(), c.remaining.size() != 1);
    });
    EXPECT_EQ(h.messages(), c.boxes);
    // After a confirmed delete the officer manager saves its state, as after an added company.
    const bool confirmed = c.confirmAnswers.value(0, false);
    EXPECT_EQ(h.host.logLines().filter(QStringLiteral("TCompanyMgr.ShowOperatorNotice")).isEmpty(), !confirmed);
    // The fixture still holds its three records after their rows are deleted, so the ids can be
    // read here and looked up in the database.
    const qint32 ids[] = {h.a->GetId(), h.b->GetId(), h.c->GetId()};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(h.exists(ids[i]), c.remaining.contains(i)) << i;
}

INSTANTIATE_TEST_SUITE_P(Delete, TFrmCompanyMgrViewDelete, ::testing::ValuesIn(deleteCases),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

struct RemarkCase
{
    const char* name;
    QString stored;
    QString typed; // replaces the text; empty: Enter on the text as it is
    bool rowRemoved; // the record's row is gone before the edit ends: the save fails
    QString remark; // the record's remark afterwards
};

void PrintTo(const RemarkCase& c, std::ostream* os)
{
    *os << c.name;
}

// U+20000 has no GBK code and takes two QChars in a QString. Like deleteQuestion, this string must
// be defined before the table that copies it.
const QString nonGbk = QStringLiteral("备注") + QString::fromUcs4(U"\U00020000");

// The character 税 takes two bytes in GBK, so of the 60 typed (120 bytes) the first 50 fit into 100
// bytes. In the last case nothing is changed, yet the removed row still brings a failure message,
// which shows that Enter saves an unchanged text too.
const RemarkCase remarkCases[] = {
    {"ChangedIsSaved", QStringLiteral("旧"), QStringLiteral("新备注"), false, QStringLiteral("新备注")},
    {"UnchangedIsSavedAsItIs", QStringLiteral("旧"), QString(), false, QStringLiteral("旧")},
    {"CharacterOutsideGbkKeptWhenUnchanged", nonGbk, QString(), false, nonGbk},
    {"TooLongStopsAtOneHundredBytes", QString(), QString(60, QChar(u'税')), false, QString(50, QChar(u'税'))},
    {"FailingSavePutsTheRowBack", QStringLiteral("旧"), QStringLiteral("新备注"), true, QStringLiteral("旧")},
    {"UnchangedStillSaves", QStringLiteral("旧"), QString(), true, QStringLiteral("旧")},
};

class TFrmCompanyMgrViewRemark : public ::testing::TestWithParam<RemarkCase>
{
};

} // namespace

TEST_P(TFrmCompanyMgrViewRemark, EditorSavesTheRemarkOfItsRow)
{
    const RemarkCase& c = GetParam();
    TViewHost h;
    h.b->SetRemark(c.stored);
    // The view reads its own records from the database, so a remark set on h.b without this save
    // would not reach the grid.
    ASSERT_EQ(h.b->Save(QStringLiteral("SAVETYPE=UPDATE;")), 0);
    TFrmCompanyMgrView view;
    std::shared_ptr<IKjywrInfo> listed;
    QString shownAfter;
    runSelect(view, [&](TFrmCompanyMgrView&, TCompanyGrid* grid) {
        // Keeps the grid's own record alive past the run, when the view lets its rows go. It is
        // not h.b but another object for the same company.
        listed = grid->CompanyAt(1);
        // The click on the name puts the focus on row 1, and the click on the remark cell then
        // brings up the editor.
        clickAt(grid, grid->CellRect(1, Col::colName).center());
        clickAt(grid, grid->CellRect(1, Col::colRemark).center());
        auto* editor = grid->findChild<QLineEdit*>(QStringLiteral("edtRemark"));
        ASSERT_NE(editor, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return editor->hasFocus(); }, 1000));
        EXPECT_EQ(editor->text(), c.stored);
        // An empty typed text leaves the editor untouched, so Enter ends the edit on the stored
        // remark.
        if (!c.typed.isEmpty()) {
            editor->selectAll();
            QTest::keyClick(editor, Qt::Key_Delete);
            // Typed one character at a time, so the length limit is met in the middle of typing as
            // with real input. The loop splits by QChar, so a case that typed a character such as
            // the one in nonGbk would send it in two halves.
            for (const QChar ch : c.typed)
                typeText(editor, QString(ch));
        }
        // Removed after the editor has opened and before Enter, so that the edit starts normally
        // and just the save fails.
        if (c.rowRemoved)
            h.removeRow(h.b->GetId());
        QTest::keyClick(editor, Qt::Key_Return);
        // Lets pending events run, since the editor need not be gone as soon as the key returns.
        QTest::qWait(0);
        EXPECT_EQ(grid->indexWidget(grid->Proxy()->index(1, Col::colRemark)), nullptr) << "the edit has ended";
        // Read before the run ends, because afterwards the view has no rows to ask.
        shownAfter = grid->Proxy()->index(1, Col::colRemark).data().toString();
    });
    ASSERT_NE(listed, nullptr);
    EXPECT_EQ(listed->GetRemark(), c.remark);
    EXPECT_EQ(shownAfter, c.remark);
    if (c.rowRemoved) {
        // The edited record's own reason, not the current company's.
        EXPECT_EQ(h.messages(), QStringList{listed->GetLastError()->GetMessage()});
        EXPECT_TRUE(h.messages().value(0).contains(QString::number(h.b->GetId())));
    } else {
        EXPECT_TRUE(h.messages().isEmpty());
        // Read again from the database, which shows that the remark was stored and not merely set
        // on the record in memory.
        EXPECT_EQ(h.stored(h.b->GetId())->GetRemark(), c.remark);
    }
}

INSTANTIATE_TEST_SUITE_P(Remark, TFrmCompanyMgrViewRemark, ::testing::ValuesIn(remarkCases),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

struct RemarkKeyCase
{
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    bool ends; // the key ends the edit
    bool saved; // and the typed text is saved
    int focusedAfter; // the grid's focused row once the key is handled; the edit began on row 1
};

void PrintTo(const RemarkKeyCase& c, std::ostream* os)
{
    *os << c.name;
}

// Up and Down end the edit just when pressed without a modifier. With Shift, Control or Alt they
// stay with the editor, the focus stays on row 1 and nothing is saved.
const RemarkKeyCase remarkKeyCases[] = {
    {"EnterSaves", Qt::Key_Return, Qt::NoModifier, true, true, 1},
    {"EscapeDropsTheEdit", Qt::Key_Escape, Qt::NoModifier, true, false, 1},
    {"UpSavesAndGoesUp", Qt::Key_Up, Qt::NoModifier, true, true, 0},
    {"DownSavesAndGoesDown", Qt::Key_Down, Qt::NoModifier, true, true, 2},
    {"ShiftUpStaysInTheEdit", Qt::Key_Up, Qt::ShiftModifier, false, false, 1},
    {"ControlDownStaysInTheEdit", Qt::Key_Down, Qt::ControlModifier, false, false, 1},
    {"AltUpStaysInTheEdit", Qt::Key_Up, Qt::AltModifier, false, false, 1},
};

class TFrmCompanyMgrViewRemarkKeys : public ::testing::TestWithParam<RemarkKeyCase>
{
};

} // namespace

TEST_P(TFrmCompanyMgrViewRemarkKeys, TheKeyEndsKeepsOrDropsTheEdit)
{
    const RemarkKeyCase& c = GetParam();
    TViewHost h;
    h.b->SetRemark(QStringLiteral("旧"));
    ASSERT_EQ(h.b->Save(QStringLiteral("SAVETYPE=UPDATE;")), 0);
    TFrmCompanyMgrView view;
    // Differs from both the old and the typed remark, so the stored row afterwards tells whether a
    // save took place.
    const QString elsewhere = QStringLiteral("别处改的");
    runSelect(view, [&](TFrmCompanyMgrView& v, TCompanyGrid* grid) {
        settle(v);
        clickAt(grid, grid->CellRect(1, Col::colName).center());
        clickAt(grid, grid->CellRect(1, Col::colRemark).center());
        // The editor may be deleted when the edit ends. QPointer then turns null, so the check
        // after the key does not touch a dead widget.
        QPointer<QLineEdit> editor = grid->findChild<QLineEdit*>(QStringLiteral("edtRemark"));
        ASSERT_NE(editor, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return editor->hasFocus(); }, 1000));
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_Delete);
        typeText(editor, QStringLiteral("新备注"));
        // Any save from here on writes the stored row over.
        h.setStoredRemark(h.b->GetId(), elsewhere);
        QTest::keyClick(editor, c.key, c.modifiers);
        QTest::qWait(50);
        const bool open = editor && editor->isVisible();
        EXPECT_EQ(open, !c.ends);
        EXPECT_EQ(grid->currentIndex().row(), c.focusedAfter);
        // After Escape the database still has the remark set elsewhere and the grid's record still
        // has 旧: the edit neither saved nor read the row again. After Enter, Up or Down both hold
        // 新备注.
        EXPECT_EQ(h.stored(h.b->GetId())->GetRemark(), c.saved ? QStringLiteral("新备注") : elsewhere);
        EXPECT_EQ(grid->CompanyAt(1)->GetRemark(), c.saved ? QStringLiteral("新备注") : QStringLiteral("旧"));
        if (open) {
            // The edit goes on: what is typed is still there, and Enter keeps it.
            EXPECT_TRUE(editor->hasFocus());
            EXPECT_EQ(editor->text(), QStringLiteral("新备注"));
            // Ends the edit that the modified key left open, and the text typed before that key is
            // what gets saved.
            QTest::keyClick(editor, Qt::Key_Return);
            QTest::qWait(0);
            EXPECT_EQ(h.stored(h.b->GetId())->GetRemark(), QStringLiteral("新备注"));
        }
    });
    EXPECT_TRUE(h.messages().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Keys, TFrmCompanyMgrViewRemarkKeys, ::testing::ValuesIn(remarkKeyCases),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

struct TAddFormCase
{
    const char* label;
    const char* region;
    bool sbmm;
    const char* form;
};

void PrintTo(const TAddFormCase& c, std::ostream* os)
{
    *os << c.label;
}

// Runs inside while the add-company form that the next click opens is up.
void whileAddFormShown(const std::function<void(QWidget*)>& inside, bool* seen)
{
    // Call this before the click: the form's modal loop blocks the click, and the zero timer fires
    // inside that loop.
    QTimer::singleShot(0, testsupport::testScope(), [inside, seen] {
        QWidget* form = QApplication::activeModalWidget();
        // A failure here returns before seen is set, so the caller's check of seen fails too.
        ASSERT_NE(form, nullptr) << "an add-company form is up";
        *seen = true;
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form));
        inside(form);
    });
}

} // namespace

class TFrmCompanyMgrViewAdd : public ::testing::TestWithParam<TAddFormCase>
{
};

TEST_P(TFrmCompanyMgrViewAdd, TheAddButtonOpensTheRegionsForm)
{
    const TAddFormCase& c = GetParam();
    TViewHost h;
    EXPECT_TRUE(h.access->PlatformManager()->SetValue(QStringLiteral("RegionCode"), QLatin1String(c.region)));
    EXPECT_TRUE(h.access->SysConfig()->SetValue(QStringLiteral("IsSBMMMode"), c.sbmm));
    TFrmCompanyMgrView view;
    runSelect(view, [&](TFrmCompanyMgrView& v, TCompanyGrid* grid) {
        bool seen = false;
        QString opened;
        // Captures by reference, which holds because the callback runs while the click below is
        // still on the stack.
        whileAddFormShown(
            [&](QWidget* form) {
                opened = QLatin1String(form->metaObject()->className());
                // The form has to be closed from in here, or the click on btnAdd would not return.
                QTest::mouseClick(findByName<QAbstractButton>(form, "btnCloseSBMS"), Qt::LeftButton);
            },
            &seen);
        clickButton(&v, "btnAdd");
        EXPECT_TRUE(seen);
        EXPECT_EQ(opened, QLatin1String(c.form));
        EXPECT_TRUE(h.messages().isEmpty());
        // Closing the form without saving adds nothing, so the three rows stay.
        EXPECT_EQ(grid->ShownCount(), 3);
    });
}

// The first four cases leave sbmm off and the region picks the form, with codes of two or four
// digits. The last has the same region as Shanghai but sbmm on, and gets a different form: the
// mode goes before the region.
const TAddFormCase addFormCases[] = {
    {"Standard", "00", false, "Tfrm_NewCompany_STD"},
    {"Beijing", "1100", false, "Tfrm_NewCompany_STD"},
    {"Shanghai", "31", false, "Tfrm_NewCompany_SH"},
    {"Zhejiang", "3300", false, "Tfrm_NewCompany_ZJ"},
    {"DeclarationPassword", "31", true, "Tfrm_NewCompany_SBMM"},
};
INSTANTIATE_TEST_SUITE_P(Add, TFrmCompanyMgrViewAdd, ::testing::ValuesIn(addFormCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(TFrmCompanyMgrViewGui, TheCompanyAddedAppearsInTheList)
{
    TViewHost h;
    TFrmCompanyMgrView view;
    runSelect(view, [&](TFrmCompanyMgrView& v, TCompanyGrid* grid) {
        bool seen = false;
        whileAddFormShown(
            [&](QWidget* form) {
                QTest::mouseClick(findByName<QAbstractButton>(form, "rbMedia"), Qt::LeftButton);
                QTest::keyClicks(findByName<TYRNEdit>(form, "edtNSRSBH"), QStringLiteral("110105600037341"));
                // The taxpayer id is entered twice, and both fields get the same text for the save
                // to go through.
                QTest::keyClicks(findByName<TYRNEdit>(form, "edtQRNSRSBH"), QStringLiteral("110105600037341"));
                // The name goes through typeText because QTest::keyClicks sends Latin-1
                // characters, which Chinese text is not.
                typeText(findByName<TYRNEdit>(form, "edtKJYWRMC"), QStringLiteral("北京丁咨询有限公司"));
                QTest::mouseClick(findByName<QAbstractButton>(form, "btnSave"), Qt::LeftButton);
            },
            &seen);
        clickButton(&v, "btnAdd");
        EXPECT_TRUE(seen);
        EXPECT_EQ(h.messages().value(0), QStringLiteral("保存成功。"));
        ASSERT_EQ(grid->ShownCount(), 4);
        // The names are collected and searched, so the test does not depend on the row at which
        // the new company is listed.
        QStringList names;
        for (int row = 0; row < grid->ShownCount(); ++row)
            names << grid->CompanyAt(row)->GetName();
        EXPECT_TRUE(names.contains(QStringLiteral("北京丁咨询有限公司"))) << names.join(u',').toStdString();
        EXPECT_EQ(label(&v, "lbl_QYZS"), QStringLiteral("4"));
        EXPECT_EQ(h.currentId(), h.a->GetId()) << "added, not entered";
    });
}

TEST(TFrmCompanyMgrViewGui, TotalsCountTheDeclaredAndDepartmentsWidenTheForm)
{
    TListsHost h;
    // -1 means that no declaration is stored for that company. Of the five companies two are
    // expected to count as declared, which leaves 5 - 2 = 3 undeclared, the one without a
    // declaration among them.
    const qint32 states[] = {-1, 4, 8, 9, 3};
    for (int i = 0; i < 5; ++i) {
        auto company = h.store(QStringLiteral("9111000000000000%1").arg(i), QStringLiteral("企业%1").arg(i));
        if (states[i] >= 0)
            h.declare(company, states[i]);
    }
    TFrmCompanyMgrView view;
    runSelect(view, [&](TFrmCompanyMgrView& v, TCompanyGrid* grid) {
        EXPECT_EQ(label(&v, "lbl_QYZS"), QStringLiteral("5"));
        EXPECT_EQ(label(&v, "lbl_YSB"), QStringLiteral("2"));
        EXPECT_EQ(label(&v, "lbl_WSB"), QStringLiteral("3"));
        EXPECT_EQ(grid->Proxy()->index(0, Col::colDeclareState).data().toString(), QStringLiteral("未申报"));
        EXPECT_TRUE(grid->isColumnHidden(Col::colBranch));
        EXPECT_EQ(v.width(), 846);
    });
    // One company filed and enabled for departments: the columns show and the form is wider.
    h.storeDepartment(QStringLiteral("91110000000000009"), QStringLiteral("企业9"), QStringLiteral("1"),
                      QStringLiteral("部门"), true);
    TDeclareInfoService::SetLoadFailure(QStringLiteral("申报库不可用。"));
    // The same view is shown again, so the columns and the width must be worked out at each
    // showing and not once when the view is built.
    runSelect(view, [&](TFrmCompanyMgrView& v, TCompanyGrid* grid) {
        EXPECT_FALSE(grid->isColumnHidden(Col::colBranch));
        EXPECT_FALSE(grid->isColumnHidden(Col::colBranchDeclare));
        EXPECT_EQ(v.width(), 846 + 250);
        EXPECT_EQ(label(&v, "lbl_YSB"), QStringLiteral("0")) << "no declarations could be read";
        // The five companies and the one stored with the department make six. With no declarations
        // read, none counts as declared and the view still opens.
        EXPECT_EQ(label(&v, "lbl_WSB"), QStringLiteral("6"));
    });
    EXPECT_TRUE(h.host.logLines().filter(QStringLiteral("加载申报信息失败")).size() == 1);
}

namespace {

// The export, run the way the host's menu runs it, with inside once the view is up.
void runExport(TFrmCompanyMgrView& view, const std::function<void(TFrmCompanyMgrView&, TCompanyGrid*)>& inside)
{
    bool seen = false;
    whileShown(view, inside, &seen);
    // Blocks until the view is closed, so the callback has to be queued before it. The first
    // argument is a window handle, and 0 leaves the present one.
    ShowCompMgr_CM(0, 0, 0);
    EXPECT_TRUE(seen);
}

} // namespace

TEST(ShowCompMgrCM, TheViewChoosesAndTheHostSwitchesToIt)
{
    TViewHost h;
    TFrmCompanyMgrView view;
    h.companies->SetCompanyMgrView(view.ViewIntf());
    runExport(view, [](TFrmCompanyMgrView&, TCompanyGrid* grid) { clickEnterImage(grid, 2); });
    EXPECT_EQ(h.currentId(), h.c->GetId());
    // An assertion, because first() on an empty list is undefined.
    ASSERT_FALSE(h.mainFrame.copyDataReceived().isEmpty());
    EXPECT_EQ(h.mainFrame.copyDataReceived().first().code, 1316u);
    EXPECT_TRUE(h.messages().isEmpty());
    // The view is destroyed before the host, so the company manager is told to let go of it while
    // it still exists.
    h.companies->SetCompanyMgrView(nullptr);
}

namespace {

// A road by which the host reads its companies before the view shows and reads them again.
struct TReadRoad
{
    const char* name;
    // Returns once the view has closed, so the callback must already be queued when it is called.
    std::function<void(TViewHost&)> run;
};

void PrintTo(const TReadRoad& c, std::ostream* os)
{
    *os << c.name;
}

const TReadRoad readRoads[] = {
    {"ShowCompMgrCM", [](TViewHost&) { ShowCompMgr_CM(0, 0, 0); }},
    {"HostsFlow",
     [](TViewHost& h) {
         EXPECT_TRUE(h.companies->Execute(nullptr)) << h.companies->GetLastError()->GetMessage().toStdString();
     }},
};

class TFrmCompanyMgrViewRoads : public ::testing::TestWithParam<TReadRoad>
{
};

} // namespace

// The export reads the host's companies for the selector, the host's flow reads them before it
// chooses; the view then reads them itself as it shows: that read shares the rows of the first.
TEST_P(TFrmCompanyMgrViewRoads, TheViewsReadSharesTheRowsOfTheFirst)
{
    TViewHost h;
    TFrmCompanyMgrView view;
    h.companies->SetCompanyMgrView(view.ViewIntf());
    const auto store = THostServices::instance().KjywrInfoManager();
    // The counter runs on from the stores and reads of the setup, so the test works with the
    // difference.
    const qint64 before = store->RowsRead();
    // A count that cannot occur, so the check below fails if the callback never ran.
    qint64 read = -1;
    bool seen = false;
    whileShown(
        view,
        [&](TFrmCompanyMgrView&, TCompanyGrid* grid) {
            EXPECT_EQ(grid->ShownCount(), 3);
            // Taken before the click, so that rows read for the switch are not counted. Three
            // companies give 3, and a view that read the rows anew would bring it to 6.
            read = store->RowsRead() - before;
            clickEnterImage(grid, 2);
        },
        &seen);
    GetParam().run(h);
    EXPECT_TRUE(seen);
    EXPECT_EQ(read, 3);
    EXPECT_EQ(h.currentId(), h.c->GetId());
    h.companies->SetCompanyMgrView(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Read, TFrmCompanyMgrViewRoads, ::testing::ValuesIn(readRoads),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ShowCompMgrCM, NoChoiceSwitchesNothing)
{
    TViewHost h;
    TFrmCompanyMgrView view;
    h.companies->SetCompanyMgrView(view.ViewIntf());
    // Forgets the calls made while the host was set up, so that a SwitchCompany found below could
    // come just from the export.
    h.companies->ClearCalls();
    // The empty callback leaves the closing to whileShown, which presses the title-bar button.
    runExport(view, [](TFrmCompanyMgrView&, TCompanyGrid*) {});
    EXPECT_EQ(h.currentId(), h.a->GetId());
    EXPECT_TRUE(h.companies->Calls().filter(QStringLiteral("SwitchCompany")).isEmpty());
    h.companies->SetCompanyMgrView(nullptr);
}

TEST(ShowCompMgrCM, AFailedSwitchShowsTheHostsReason)
{
    TViewHost h;
    TFrmCompanyMgrView view;
    h.companies->SetCompanyMgrView(view.ViewIntf());
    runExport(view, [&](TFrmCompanyMgrView&, TCompanyGrid* grid) {
        // Removed while the view already lists it, so the row can still be clicked. The choice
        // succeeds and the switch that the host makes afterwards fails.
        h.removeRow(h.c->GetId());
        clickEnterImage(grid, 2);
    });
    EXPECT_EQ(h.currentId(), h.a->GetId());
    const QString reason = h.companies->GetLastError()->GetMessage();
    // Without this check an empty reason and an empty message would compare as equal.
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_EQ(h.messages(), QStringList{reason});
    h.companies->SetCompanyMgrView(nullptr);
}

TEST(ShowCompMgrCM, WithoutTheHostsCompanyManagerItSaysSo)
{
    TViewHost h;
    // From here on the factory creates no company manager. The release in the next line is needed
    // as well, because an instance made earlier would otherwise still be handed out.
    h.host.factory()->SetCreator(IKPRXCompanyManager::IID, [] { return std::shared_ptr<IInterface>(); });
    h.host.factory()->ReleaseService(IKPRXCompanyManager::IID);
    // No callback is queued here: the export must return by itself, without showing a view that
    // would wait for a click.
    ShowCompMgr_CM(0, 0, 0);
    EXPECT_EQ(h.messages(), QStringList{QStringLiteral("系统异常，请联系服务提供商。")});
    EXPECT_EQ(h.host.logLines().filter(QStringLiteral("ShowCompMgr_CM KPRXCompanyManager = nil)")).size(), 1);
    EXPECT_EQ(h.currentId(), h.a->GetId());
}

// A handle given becomes the application window's, which sends the copy-data message; 0 keeps
// the handle there is.
TEST(ShowCompMgrCM, AHandleGivenBecomesTheApplicationsAndZeroKeepsIt)
{
    TViewHost h;
    // The application object outlives this test. The old handle is read when the struct is built
    // and put back by its destructor, also when an ASSERT leaves the test early.
    struct TRestore
    {
        HWND handle = platform::Application()->Handle();
        ~TRestore() { platform::Application()->SetHandle(handle); }
    } restore;
    const HWND given = 0x7A01;
    // Were the value already in place, the check after the first call would prove nothing.
    ASSERT_NE(restore.handle, given);
    ShowCompMgr_CM(given, 0, 0);
    EXPECT_EQ(platform::Application()->Handle(), given);
    ShowCompMgr_CM(0, 0, 0);
    EXPECT_EQ(platform::Application()->Handle(), given);
    const auto& sent = h.mainFrame.copyDataReceived();
    // One message for each of the two calls, even though no company was chosen in either.
    ASSERT_EQ(sent.size(), 2);
    for (const auto& message : sent) {
        EXPECT_EQ(message.code, 1316u);
        // The second message carries the same sender although that call passed 0, so the handle of
        // the first call was still in use.
        EXPECT_EQ(message.sender, given);
    }
    EXPECT_EQ(h.currentId(), h.a->GetId()) << "no view chose a company";
}
