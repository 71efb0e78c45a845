// The multi-company manager as the company manager shows it: a real dialog over a database of a
// few companies, entering a company through the company manager's checks, the region's
// certificate check and the host.
#include "company/lists/TFrmCompanyMgr.h"
#include "company/lists/TCompanyGrid.h"
#include "company/lists/TCompanyGridHeader.h"
#include "company/lists/TCompanyGridModel.h"
#include "company/lists/TCompanyGridProxy.h"

#include "company/core/ICompanyDialogs.h"
#include "company/core/IMutilCompanyMgrCore.h"
#include "company/core/TCompanyMgr.h"
#include "company/login/TFrmKPRXLogin.h"

#include "host/qvhost/TMainFrame.h"
#include "host/services/config/TSysConfig.h"
#include "host/services/config/TUserConfig.h"
#include "host/services/store/TCZYManager.h"
#include "host/services/store/TPlatformManager.h"
#include "tests/common/TestSupport.h"
#include "tests/company/lists/ListsTestHost.h"

#include "host/tessalib/TSplashForm.h"
#include "shell/CompanyLibrary.h"
#include "shell/intf/TessalibIntf.h"
#include "ui/controls/TPNGImageButtonEx.h"
#include "ui/controls/TYRNEdit.h"
#include "ui/controls/TYRNSpeedButton.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QSettings>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using testsupport::findByName;
using testsupport::typeText;

namespace {

using Col = TCompanyGridModel::TColumn;

// Three companies of the host, its officer, its main window, and a company manager made for it.
struct TMgrHost : TListsHost
{
    TMgrHost()
    {
        ReleaseCompanyManager();
        a = store(QStringLiteral("91650100MA0000001X"), QStringLiteral("乌鲁木齐甲有限公司"));
        b = store(QStringLiteral("91650100MA0000002Y"), QStringLiteral("乌鲁木齐乙有限公司"));
        c = store(QStringLiteral("91650100MA0000003Z"), QStringLiteral("乌鲁木齐丙有限公司"));
        storeOfficer();
    }
    ~TMgrHost()
    {
        ReleaseCompanyManager();
        FreeCompanyLibrary();
    }
    void setRegion(const QString& code)
    {
        EXPECT_TRUE(access->PlatformManager()->SetValue(QStringLiteral("RegionCode"), code));
    }
    void setSys(const char* name, const QVariant& value)
    {
        EXPECT_TRUE(access->SysConfig()->SetValue(QString::fromLatin1(name), value)) << name;
    }
    // What the company library's check offers and answers.
    void setLibraryCheck(bool offered, const QStringList& needCheck, qint32 result, const QString& message)
    {
        QDir(host.dataFolder()).mkpath(QStringLiteral("Config"));
        QSettings ini(QDir(host.dataFolder()).filePath(QStringLiteral("Config/CACheck.ini")), QSettings::IniFormat);
        ini.setValue(QStringLiteral("CACheck/Offered"), offered);
        ini.setValue(QStringLiteral("CACheck/NeedCheck"), needCheck);
        ini.setValue(QStringLiteral("CACheck/Result"), result);
        ini.setValue(QStringLiteral("CACheck/Message"), message);
    }
    void enableLoginPassword()
    {
        auto officer = THostServices::instance().CZYManager();
        ASSERT_EQ(officer->SetPassword(QStringLiteral("abc12345")), 0);
        officer->SetLoginPasswordEnabled(true);
        ASSERT_EQ(officer->Save(), 0);
    }
    qint32 currentId() const
    {
        const auto current = access->GetCurrentCompany();
        return current ? current->GetId() : 0;
    }

    std::shared_ptr<TKjywrInfo> a;
    std::shared_ptr<TKjywrInfo> b;
    std::shared_ptr<TKjywrInfo> c;
    TMainFrame mainFrame;
};

// Runs inside once the manager's modal run has started, then shows it over Core the way the
// company manager does; a manager still open afterwards is closed with its title-bar button.
int runManagerWith(IMutilCompanyMgrCore& Core, const std::function<void(TFrmCompanyMgr&, TCompanyGrid*)>& inside)
{
    bool seen = false;
    QTimer::singleShot(0, testsupport::testScope(), [&] {
        auto* form = qobject_cast<TFrmCompanyMgr*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr) << "the manager is up";
        seen = true;
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form));
        inside(*form, form->Grid());
        if (form->inModalRun() && form->modalResult() == vcl::mrNone)
            QTest::mouseClick(form->sbtn_Close(), Qt::LeftButton);
    });
    const int result = CompanyDialogs().ShowCompanyMgr(0, Core);
    EXPECT_TRUE(seen);
    return result;
}

// As the company manager of the installation shows it.
int runManager(const std::function<void(TFrmCompanyMgr&, TCompanyGrid*)>& inside)
{
    TCompanyMgr* manager = CompanyManager();
    EXPECT_NE(manager, nullptr);
    return manager ? runManagerWith(*manager, inside) : vcl::mrNone;
}

// Closes the password form the company manager's checks open, as the user would.
void cancelPasswordFormSoon()
{
    QTimer::singleShot(0, testsupport::testScope(), [] {
        auto* login = qobject_cast<TFrmKPRXLogin*>(QApplication::activeModalWidget());
        ASSERT_NE(login, nullptr) << "the checks ask for the log-in password";
        QTest::mouseClick(login->sbtn_Close(), Qt::LeftButton);
    });
}

void clickAt(TCompanyGrid* grid, const QPoint& at)
{
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
}

enum class TRoad
{
    EnterImage,
    EnterKey,
};

struct EnterCase
{
    const char* name;
    bool special;
    QString region;
    bool offered; // the company library has its check
    bool needsCheck; // it names the company
    qint32 checkResult; // its answer, 0 passes
    bool passwordRefused;
    QString enterRefusal; // the host refuses to enter with this text
    TRoad road;
    bool entered;
    QStringList boxes;
};

void PrintTo(const EnterCase& c, std::ostream* os)
{
    *os << c.name;
}

const QString certificateText = QStringLiteral("请插入证书");

const EnterCase enterCases[] = {
    {"NoSpecialModeNoRegionCheck",
     false,
     QStringLiteral("65"),
     true,
     true,
     3,
     false,
     QString(),
     TRoad::EnterImage,
     true,
     {}},
    {"Region65NotNamed", true, QStringLiteral("65"), true, false, 3, false, QString(), TRoad::EnterKey, true, {}},
    {"Region6500CheckPasses",
     true,
     QStringLiteral("6500"),
     true,
     true,
     0,
     false,
     QString(),
     TRoad::EnterImage,
     true,
     {}},
    {"Region65CheckRefuses",
     true,
     QStringLiteral("65"),
     true,
     true,
     3,
     false,
     QString(),
     TRoad::EnterImage,
     false,
     {certificateText}},
    {"EnterKeyTakesTheSameCheck",
     true,
     QStringLiteral("6500"),
     true,
     true,
     3,
     false,
     QString(),
     TRoad::EnterKey,
     false,
     {certificateText}},
    {"Region6501NotChecked",
     true,
     QStringLiteral("6501"),
     true,
     true,
     3,
     false,
     QString(),
     TRoad::EnterImage,
     true,
     {}},
    {"Region11NotChecked", true, QStringLiteral("11"), true, true, 3, false, QString(), TRoad::EnterKey, true, {}},
    {"LibraryWithoutItsCheck",
     true,
     QStringLiteral("65"),
     false,
     true,
     3,
     false,
     QString(),
     TRoad::EnterImage,
     true,
     {}},
    {"CompanyManagerRefuses",
     false,
     QStringLiteral("65"),
     true,
     false,
     0,
     true,
     QString(),
     TRoad::EnterImage,
     false,
     {}},
    {"EnterKeyAsksTheCompanyManagerToo",
     false,
     QStringLiteral("65"),
     true,
     false,
     0,
     true,
     QString(),
     TRoad::EnterKey,
     false,
     {}},
    {"HostRefusesToEnter",
     false,
     QStringLiteral("65"),
     true,
     false,
     0,
     false,
     QStringLiteral("该企业暂不能进入。"),
     TRoad::EnterKey,
     false,
     {QStringLiteral("该企业暂不能进入。")}},
};

class TFrmCompanyMgrEnter : public ::testing::TestWithParam<EnterCase>
{
};

} // namespace

TEST_P(TFrmCompanyMgrEnter, EntersOnlyWhatEveryCheckLetsThrough)
{
    const EnterCase& c = GetParam();
    TMgrHost h;
    h.enter(h.a);
    h.setRegion(c.region);
    h.setSys("IsSpecialMode", c.special);
    h.setLibraryCheck(c.offered, c.needsCheck ? QStringList{h.b->GetNsrsbh()} : QStringList(), c.checkResult,
                      certificateText);
    if (c.passwordRefused)
        h.enableLoginPassword();
    h.system->SetEnterRefusal(c.enterRefusal);
    h.system->ClearCalls();
    bool shownAgain = false;
    const int result = runManager([&](TFrmCompanyMgr& form, TCompanyGrid* grid) {
        clickAt(grid, grid->CellRect(1, Col::colName).center());
        if (c.passwordRefused)
            cancelPasswordFormSoon();
        if (c.road == TRoad::EnterImage)
            clickAt(grid, grid->EnterImageRect(1).center());
        else
            QTest::keyClick(grid, Qt::Key_Return);
        shownAgain = form.isVisible();
    });
    EXPECT_EQ(result == vcl::mrOk, c.entered);
    EXPECT_EQ(shownAgain, !c.entered) << "a company not entered brings the manager back";
    EXPECT_EQ(h.currentId(), c.entered ? h.b->GetId() : h.a->GetId());
    EXPECT_EQ(h.messages(), c.boxes);
    EXPECT_TRUE(h.mainFrame.isEnabled()) << "enabled again on every way out";
    EXPECT_FALSE(tessalib::CurrentSplash() && tessalib::CurrentSplash()->isVisible()) << "the splash is closed";
    const QStringList entering = h.system->Calls().filter(QStringLiteral("EnterCompany"));
    const bool asked = c.entered || !c.enterRefusal.isEmpty();
    EXPECT_EQ(entering, asked ? QStringList{QStringLiteral("EnterCompany %1 0").arg(h.b->GetId())} : QStringList());
    EXPECT_EQ(h.system->Calls().contains(QStringLiteral("CompaniesChanged")), !c.enterRefusal.isEmpty());
    if (asked) {
        // The host was handed the company manager's own selection callback.
        EXPECT_TRUE(h.system->EnterCallback().isAssigned());
        EXPECT_EQ(h.system->EnterCallback().Data, static_cast<void*>(CompanyManager()));
    }
    // The moment of entering is kept by the company manager and written for the host.
    const QString tick =
        h.access->UserConfig()->ReadString(QStringLiteral("XNCJ"), QStringLiteral("ClickEnter"), QString());
    EXPECT_EQ(tick, QString::number(quint32(CompanyManager()->GetEnterTick())));
    EXPECT_NE(CompanyManager()->GetEnterTick(), 0);
}

INSTANTIATE_TEST_SUITE_P(Enter, TFrmCompanyMgrEnter, ::testing::ValuesIn(enterCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TFrmCompanyMgrGui, ItsOwnLayoutNumbersAndNoTotalsNorDelete)
{
    TMgrHost h;
    const int result = runManager([&](TFrmCompanyMgr& form, TCompanyGrid* grid) {
        EXPECT_EQ(form.windowTitle(), QStringLiteral("多企业管理"));
        EXPECT_EQ(form.lblSysTitle()->text(), QStringLiteral("企业管理"));
        EXPECT_EQ(form.width(), 828);
        EXPECT_FALSE(findByName<QWidget>(&form, "pnl_KjywrInfo")->isVisible());
        EXPECT_FALSE(findByName<QWidget>(&form, "btnDelete")->isVisible());
        EXPECT_TRUE(grid->isColumnHidden(Col::colDeclareState));
        EXPECT_EQ(grid->columnWidth(Col::colNsrsbh), 130);
        // No font of the grid's own: it takes the form's size (and, where no class font of the
        // application stands between, its family).
        EXPECT_FALSE(grid->testAttribute(Qt::WA_SetFont));
        EXPECT_EQ(grid->font().pointSize(), form.font().pointSize());
        EXPECT_EQ(grid->Proxy()->index(0, Col::colIndex).data().toString(), QStringLiteral("1"));
        testsupport::saveScreenshot(form.grab().toImage(), QStringLiteral("TFrmCompanyMgr"));
        typeText(findByName<TYRNEdit>(&form, "edtNSRMC"), QStringLiteral("丙"));
        QTest::mouseClick(findByName<TYRNSpeedButton>(&form, "btnSearch"), Qt::LeftButton);
        ASSERT_EQ(grid->ShownCount(), 1);
        EXPECT_EQ(grid->Proxy()->index(0, Col::colIndex).data().toString(), QStringLiteral("1"));
        EXPECT_FALSE(findByName<QWidget>(&form, "btnDelete")->isVisible()) << "hidden for good";
    });
    EXPECT_EQ(result, vcl::mrCancel) << "the title-bar button";
}

TEST(TFrmCompanyMgrGui, AddingStopsAtTheLimitAndOtherwiseGoesToTheCompanyManager)
{
    TMgrHost h;
    h.setSys("IsCompanyLimitOn", true);
    h.setSys("GetMaxCompanyCount", 3);
    runManager([&](TFrmCompanyMgr& form, TCompanyGrid* grid) {
        QTest::mouseClick(findByName<TYRNSpeedButton>(&form, "btnAdd"), Qt::LeftButton);
        EXPECT_EQ(h.messages(), QStringList{QStringLiteral("为保证系统正常运行，最多可添加3户企业")});
        h.access->UIService()->ClearMessages();
        h.setSys("GetMaxCompanyCount", 4);
        ASSERT_EQ(grid->ShownCount(), 3);
        // The region's add-company form registers one more; the list is loaded again.
        bool added = false;
        QTimer::singleShot(0, testsupport::testScope(), [&] {
            QWidget* add = QApplication::activeModalWidget();
            ASSERT_NE(add, nullptr);
            ASSERT_STREQ(add->metaObject()->className(), "Tfrm_NewCompany_STD");
            QTest::mouseClick(findByName<QAbstractButton>(add, "rbNet"), Qt::LeftButton);
            QTest::keyClicks(findByName<TYRNEdit>(add, "edtNSRSBH"), QStringLiteral("110105600037341"));
            QTest::keyClicks(findByName<TYRNEdit>(add, "edtQRNSRSBH"), QStringLiteral("110105600037341"));
            QTest::mouseClick(findByName<QAbstractButton>(add, "btnSave"), Qt::LeftButton);
            added = true;
        });
        QTest::mouseClick(findByName<TYRNSpeedButton>(&form, "btnAdd"), Qt::LeftButton);
        EXPECT_TRUE(added);
        EXPECT_EQ(h.messages().value(0), QStringLiteral("保存成功。"));
        EXPECT_EQ(grid->ShownCount(), 4);
        EXPECT_TRUE(form.isVisible());
    });
}

namespace {

// A core of the test's own: what the form asks of the company manager, written down.
class TRecordingCore : public IMutilCompanyMgrCore
{
public:
    bool CanEnterCompany(const std::shared_ptr<IKjywrInfo>& Company, quint8 Mode, bool StopOnIdentityFailure) override
    {
        asked << QStringLiteral("%1 %2 %3").arg(Company ? Company->GetId() : 0).arg(Mode).arg(StopOnIdentityFailure);
        return false;
    }
    qint64 GetEnterTick() const override { return tick; }
    void SetEnterTick(qint64 Value) override
    {
        tick = Value;
        ++ticksSet;
    }
    bool AddCompany() override
    {
        ++adds;
        return false;
    }

    QStringList asked;
    qint64 tick = 0;
    int ticksSet = 0;
    int adds = 0;
};

QStringList columnTexts(TCompanyGrid* grid, int column)
{
    QStringList texts;
    for (int row = 0; row < grid->ShownCount(); ++row)
        texts << grid->Proxy()->index(row, column).data().toString();
    return texts;
}

void clickHeader(TCompanyGrid* grid, int column)
{
    const int x = grid->Header()->sectionViewportPosition(column) + grid->Header()->sectionSize(column) / 2;
    QTest::mouseClick(grid->Header()->viewport(), Qt::LeftButton, {}, QPoint(x, grid->Header()->height() / 2));
}

} // namespace

// The host lists by taxpayer id here, so the first listed company is not the one of the smallest
// id. The rows are numbered in the host's order, the first listed is the focused one, and what the
// form asks before entering and for adding goes to the core it was handed.
TEST(TFrmCompanyMgrGui, AsksTheCoreItIsHandedAboutTheFirstListedCompany)
{
    TListsHost h;
    TMainFrame mainFrame;
    h.listByNsrsbh();
    const auto smallestId = h.store(QStringLiteral("91650100MA0000003Z"), QStringLiteral("乌鲁木齐丙有限公司"));
    const auto listedFirst = h.store(QStringLiteral("91650100MA0000001X"), QStringLiteral("乌鲁木齐甲有限公司"));
    h.store(QStringLiteral("91650100MA0000002Y"), QStringLiteral("乌鲁木齐乙有限公司"));
    h.storeOfficer();
    ASSERT_LT(smallestId->GetId(), listedFirst->GetId());
    TRecordingCore core;
    const QStringList loaded{QStringLiteral("乌鲁木齐甲有限公司"), QStringLiteral("乌鲁木齐乙有限公司"),
                             QStringLiteral("乌鲁木齐丙有限公司")};
    const int result = runManagerWith(core, [&](TFrmCompanyMgr& form, TCompanyGrid* grid) {
        EXPECT_EQ(columnTexts(grid, Col::colName), loaded);
        EXPECT_EQ(columnTexts(grid, Col::colIndex),
                  (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
        // Sorted by name and then by "序号", the rows are in the loaded order again.
        clickHeader(grid, Col::colName);
        ASSERT_NE(columnTexts(grid, Col::colName), loaded);
        clickHeader(grid, Col::colIndex);
        EXPECT_EQ(columnTexts(grid, Col::colName), loaded);
        grid->Search(QString(), QString());
        ASSERT_NE(grid->FocusedCompany(), nullptr);
        EXPECT_EQ(grid->FocusedCompany()->GetId(), listedFirst->GetId());
        QTest::keyClick(grid, Qt::Key_Return);
        EXPECT_TRUE(form.isVisible()) << "the core refused: the form is back";
        QTest::mouseClick(findByName<TYRNSpeedButton>(&form, "btnAdd"), Qt::LeftButton);
    });
    EXPECT_EQ(result, vcl::mrCancel);
    EXPECT_EQ(core.asked, QStringList{QStringLiteral("%1 0 0").arg(listedFirst->GetId())});
    EXPECT_EQ(core.ticksSet, 1);
    EXPECT_EQ(h.access->UserConfig()->ReadString(QStringLiteral("XNCJ"), QStringLiteral("ClickEnter"), QString()),
              QString::number(quint32(core.tick)));
    EXPECT_EQ(core.adds, 1);
    EXPECT_TRUE(h.system->Calls().filter(QStringLiteral("EnterCompany")).isEmpty());
    EXPECT_TRUE(h.messages().isEmpty());
}
