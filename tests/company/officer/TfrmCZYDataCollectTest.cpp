#include "company/officer/CZYDataCollectExport.h"
#include "company/officer/Tfrm_CZYDataCollect.h"
#include "company/startup/TModuleForms.h"
#include "shell/intf/f_KPRXCompanyMgrIntf.h"

#include "shell/HostAccess.h"

#include "host/services/TGlobalAccess.h"
#include "host/services/THostServices.h"
#include "host/services/store/TCZYManager.h"
#include "host/services/ui/TUIService.h"
#include "tests/common/TestHost.h"
#include "tests/common/TestSupport.h"

#include "ui/controls/TPNGImageButton.h"
#include "ui/controls/TQmrtPanel.h"
#include "ui/controls/TYRNComboBox.h"
#include "ui/controls/TYRNEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using testsupport::findByName;
using testsupport::typeText;

namespace {

struct OfficerHost
{
    OfficerHost()
    {
        ClearHostInterfaceCache();
        access = THostServices::instance().GlobalAccess();
        czy = THostServices::instance().CZYManager();
    }
    QStringList messages() const { return access->UIService()->MessageTexts(); }

    testsupport::TestHost host;
    std::shared_ptr<TGlobalAccess> access;
    std::shared_ptr<TCZYManager> czy;
};

// The dialog's controls by their names.
struct Controls
{
    explicit Controls(QWidget* dlg)
        : name(findByName<TYRNEdit>(dlg, "edt_XM"))
        , mobile(findByName<TYRNEdit>(dlg, "edt_SJ"))
        , phone(findByName<TYRNEdit>(dlg, "edt_GDDH"))
        , position(findByName<TYRNComboBox>(dlg, "cbb_GW"))
        , address(findByName<TYRNEdit>(dlg, "edt_LXDZ"))
        , save(findByName<TPNGImageButton>(dlg, "btnSave"))
    {
    }
    bool complete() const { return name && mobile && phone && position && address && save; }
    void clickSave() const { QTest::mouseClick(save, Qt::LeftButton); }

    TYRNEdit* name;
    TYRNEdit* mobile;
    TYRNEdit* phone;
    TYRNComboBox* position;
    TYRNEdit* address;
    TPNGImageButton* save;
};

void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Runs check on the first visible officer dialog once a modal run has started.
void whenShown(const std::function<void(Tfrm_CZYDataCollect*)>& check, bool* seen)
{
    QTimer::singleShot(0, testsupport::testScope(), [=] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* dlg = qobject_cast<Tfrm_CZYDataCollect*>(w); dlg && dlg->isVisible()) {
                *seen = true;
                check(dlg);
                return;
            }
        }
    });
}

void storeOfficer(TCZYManager& czy)
{
    czy.SetName(QStringLiteral("李四"));
    czy.SetMobile(QStringLiteral("13900139000"));
    czy.SetPosition(QStringLiteral("办税员"));
    czy.SetEditState(1);
    ASSERT_NE(czy.Save(), -1);
}

} // namespace

TEST(TfrmCZYDataCollectGui, LayoutPositionsAndTabOrder)
{
    OfficerHost h;
    Tfrm_CZYDataCollect dlg;
    Controls c(&dlg);
    ASSERT_TRUE(c.complete());
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("frm_CZYDataCollect"));
    EXPECT_EQ(dlg.size(), QSize(631, 399));
    EXPECT_EQ(dlg.pnlDlgClient()->size(), QSize(631, 399)) << "no title bar, no bottom bar";
    EXPECT_TRUE(dlg.pnl_Titile()->isHidden());
    EXPECT_TRUE(dlg.pnl_bottom()->isHidden());
    EXPECT_NE(findByName<TQmrtPanel>(&dlg, "pnl_Operator"), nullptr);

    QStringList items;
    for (int i = 0; i < c.position->count(); ++i)
        items << c.position->itemText(i);
    EXPECT_EQ(items, TCZYManager::Positions());
    EXPECT_EQ(c.position->currentIndex(), 0);
    EXPECT_EQ(c.position->comboStyle(), TYRNComboBox::csDropDownList);
    EXPECT_FALSE(c.position->isEditable());
    EXPECT_EQ(c.name->maxLength(), 20);
    EXPECT_EQ(c.mobile->maxLength(), 11);
    EXPECT_EQ(c.phone->maxLength(), 30);
    EXPECT_EQ(c.address->maxLength(), 200);

    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    c.name->setFocus();
    const QList<QWidget*> order{c.mobile, c.phone, c.position, c.address};
    for (QWidget* next : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_TRUE(QTest::qWaitFor([&] { return next->hasFocus(); }, 1000)) << next->objectName().toStdString();
    }
    testsupport::saveScreenshot(dlg.grab().toImage(), QStringLiteral("TfrmCZYDataCollect"));
    dlg.close();
}

TEST(TfrmCZYDataCollectGui, KeyFilterOfMobileAndTelephone)
{
    OfficerHost h;
    Tfrm_CZYDataCollect dlg;
    Controls c(&dlg);
    ASSERT_TRUE(c.complete());
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));

    c.mobile->setFocus();
    QTest::keyClicks(c.mobile, "138a-0 0138000999");
    EXPECT_EQ(c.mobile->text(), QStringLiteral("13800138000")) << "letters, dash and space dropped, 12th digit refused";
    QTest::keyClick(c.mobile, Qt::Key_Backspace);
    EXPECT_EQ(c.mobile->text(), QStringLiteral("1380013800"));
    typeText(c.mobile, QStringLiteral("五"));
    EXPECT_EQ(c.mobile->text(), QStringLiteral("1380013800")) << "an input method's text meets the filter";

    c.phone->setFocus();
    QTest::keyClicks(c.phone, "010-x8888");
    EXPECT_EQ(c.phone->text(), QStringLiteral("010-8888"));

    // Paste passes the filter; the checks refuse what it brings.
    c.mobile->clear();
    QGuiApplication::clipboard()->setText(QStringLiteral("1380013800x"));
    c.mobile->setFocus();
    QTest::keyClick(c.mobile, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(c.mobile->text(), QStringLiteral("1380013800x"));
    QGuiApplication::clipboard()->clear();

    c.name->setFocus();
    QTest::keyClicks(c.name, "ab-1");
    EXPECT_EQ(c.name->text(), QStringLiteral("ab-1")) << "the name has no filter";
    dlg.close();
}

namespace {
struct TSaveRefusal
{
    const char* label;
    const char16_t* name;
    const char* mobile;
    const char* focus;
    const char16_t* message;
};

void PrintTo(const TSaveRefusal& c, std::ostream* os)
{
    *os << c.label;
}

class TfrmCZYDataCollectRefusal : public ::testing::TestWithParam<TSaveRefusal>
{
};
} // namespace

TEST_P(TfrmCZYDataCollectRefusal, ShowsMessageFocusesFieldKeepsDialogOpen)
{
    const TSaveRefusal& r = GetParam();
    OfficerHost h;
    Tfrm_CZYDataCollect dlg;
    Controls c(&dlg);
    ASSERT_TRUE(c.complete());
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    c.address->setFocus();
    c.name->setText(QString::fromUtf16(r.name));
    c.mobile->setText(QString::fromLatin1(r.mobile));
    c.address->setText(QStringLiteral("  上海市  "));
    c.clickSave();

    EXPECT_EQ(h.messages(), QStringList{QString::fromUtf16(r.message)});
    auto* focus = findByName<QWidget>(&dlg, r.focus);
    EXPECT_TRUE(QTest::qWaitFor([&] { return focus && focus->hasFocus(); }, 1000));
    EXPECT_EQ(dlg.modalResult(), vcl::mrNone);
    EXPECT_TRUE(h.czy->Stored().name.isEmpty()) << "nothing stored";
    // The manager was handed the trimmed values before the checks ran.
    EXPECT_EQ(h.czy->Pending().name, QString::fromUtf16(r.name).trimmed());
    EXPECT_EQ(h.czy->Pending().address, QStringLiteral("上海市"));
    EXPECT_EQ(h.czy->EditState(), 1);
    dlg.close();
}

const TSaveRefusal refusals[] = {
    {"NameBlank", u"   ", "13800138000", "edt_XM", u"请输入姓名。"},
    {"MobileEmpty", u"张三", "", "edt_SJ", u"请输入手机号码。"},
    {"MobileOfTenDigits", u"张三", "1380013800", "edt_SJ", u"请填写办税人员正确的11位手机号码（只能填写数字）。"},
    {"MobilePastedWithLetter", u"张三", "1380013800x", "edt_SJ", u"请填写办税人员正确的11位手机号码（只能填写数字）。"},
    {"MobileBlank", u"张三", "   ", "edt_SJ", u"请输入手机号码。"},
    {"ElevenDigitsThatAreNoMobile", u"张三", "23800138000", "edt_SJ",
     u"请填写办税人员正确的11位手机号码（只能填写数字）。"},
};
INSTANTIATE_TEST_SUITE_P(Checks, TfrmCZYDataCollectRefusal, ::testing::ValuesIn(refusals),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(TfrmCZYDataCollectGui, EmptyPositionListIsRefused)
{
    OfficerHost h;
    Tfrm_CZYDataCollect dlg;
    Controls c(&dlg);
    ASSERT_TRUE(c.complete());
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    c.position->clear(); // as when the host gives no positions
    c.name->setText(QStringLiteral("张三"));
    c.mobile->setText(QStringLiteral("13800138000"));
    c.name->setFocus();
    c.clickSave();
    EXPECT_EQ(h.messages(), QStringList{QStringLiteral("请选择岗位。")});
    EXPECT_TRUE(QTest::qWaitFor([&] { return c.position->hasFocus(); }, 1000));
    dlg.close();
}

TEST(TfrmCZYDataCollectGui, SaveStoresTheOfficerAndEndsWithOk)
{
    OfficerHost h;
    Tfrm_CZYDataCollect dlg;
    Controls c(&dlg);
    ASSERT_TRUE(c.complete());
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    c.name->setFocus();
    typeText(c.name, QStringLiteral("张三"));
    c.mobile->setFocus();
    QTest::keyClicks(c.mobile, "13800138000");
    c.position->setCurrentIndex(1);
    c.clickSave();

    EXPECT_TRUE(h.messages().isEmpty()) << h.messages().join(u'|').toStdString();
    EXPECT_EQ(dlg.modalResult(), vcl::mrOk);
    const TCZYData stored = h.czy->Stored();
    EXPECT_EQ(stored,
              (TCZYData{QStringLiteral("张三"), QStringLiteral("13800138000"), QString(),
                        TCZYManager::Positions().at(1), QString()}))
        << "optional fields stored empty";
    dlg.close();
}

TEST(TfrmCZYDataCollectGui, ManagerRefusalsShowItsTextAndKeepTheDialog)
{
    OfficerHost h;
    Tfrm_CZYDataCollect dlg;
    Controls c(&dlg);
    ASSERT_TRUE(c.complete());
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    c.name->setText(QStringLiteral("张三"));
    c.mobile->setText(QStringLiteral("13800138000"));

    // Validate refuses a field without a control of its own: the focus stays where it was.
    c.phone->setText(QStringLiteral("010a")); // as pasted
    c.address->setFocus();
    c.clickSave();
    EXPECT_EQ(h.messages(), QStringList{QStringLiteral("固定电话只能填写数字和“-”，且不能超过30位。")});
    EXPECT_TRUE(c.address->hasFocus());
    EXPECT_EQ(dlg.modalResult(), vcl::mrNone);

    // Save refuses: log-in password switched on without a password.
    h.access->UIService()->ClearMessages();
    c.phone->setText(QStringLiteral("010-8888"));
    h.czy->SetLoginPasswordEnabled(true);
    c.clickSave();
    EXPECT_EQ(h.messages(), QStringList{QStringLiteral("启用登录密码前请先设置登录密码。")});
    EXPECT_EQ(dlg.modalResult(), vcl::mrNone);
    EXPECT_TRUE(h.czy->Stored().name.isEmpty());
    dlg.close();
}

TEST(TfrmCZYDataCollectGui, CollectShowsOnlyWithoutOfficerDataAndSurvivesItsClose)
{
    OfficerHost h;
    QPointer<Tfrm_CZYDataCollect> dlg = new Tfrm_CZYDataCollect;
    const std::shared_ptr<ICZYDataCollectView> view = dlg->ViewIntf();
    ASSERT_TRUE(view);
    EXPECT_FALSE(view->QueryInterface(TGUID{})) << "a view without GUID";

    // No officer yet: shown centred on the screen; any end of the run answers true.
    bool seen = false;
    whenShown(
        [](Tfrm_CZYDataCollect* shown) {
            const QRect screen = shown->screen()->geometry();
            EXPECT_EQ(shown->geometry().center(), screen.center()) << "centred on the screen";
            shown->setModalResult(vcl::mrCancel);
        },
        &seen);
    EXPECT_TRUE(view->Collect());
    EXPECT_TRUE(seen);
    flushDeletes();
    ASSERT_TRUE(dlg) << "closing only hides the registered instance";
    EXPECT_FALSE(dlg->isVisible());

    // Shown again and saved.
    seen = false;
    whenShown(
        [](Tfrm_CZYDataCollect* shown) {
            Controls c(shown);
            c.name->setText(QStringLiteral("张三"));
            c.mobile->setText(QStringLiteral("13800138000"));
            c.clickSave();
        },
        &seen);
    EXPECT_TRUE(view->Collect());
    EXPECT_TRUE(seen);
    EXPECT_EQ(h.czy->Stored().name, QStringLiteral("张三"));

    // Officer data exist: nothing shown, false.
    seen = false;
    whenShown([](Tfrm_CZYDataCollect* shown) { shown->setModalResult(vcl::mrCancel); }, &seen);
    EXPECT_FALSE(view->Collect());
    QCoreApplication::processEvents();
    EXPECT_FALSE(seen);

    delete dlg.data();
    EXPECT_FALSE(view->Collect()) << "the view outlives its dialog safely";
}

TEST(TfrmCZYDataCollectGui, ExportShowsWhateverDataExistInTheModulesOneDialog)
{
    OfficerHost h;
    storeOfficer(*h.czy);

    bool seen = false;
    QPointer<Tfrm_CZYDataCollect> shownDialog;
    whenShown(
        [&](Tfrm_CZYDataCollect* shown) {
            shownDialog = shown;
            EXPECT_EQ(shown->parentWidget(), nullptr);
            Controls c(shown);
            c.name->setText(QStringLiteral("王五"));
            c.mobile->setText(QStringLiteral("13700137000"));
            c.clickSave();
        },
        &seen);
    EXPECT_TRUE(ShowCZYDataCollect_FunCode(0, 0, 0));
    EXPECT_TRUE(seen);
    flushDeletes();
    ASSERT_TRUE(shownDialog) << "the module keeps its one dialog";
    EXPECT_EQ(shownDialog.data(), TModuleForms::Instance().CZYDataCollectForm());
    EXPECT_FALSE(shownDialog->isVisible());
    EXPECT_EQ(h.czy->Stored().name, QStringLiteral("王五"));

    seen = false;
    QPointer<Tfrm_CZYDataCollect> shownAgain;
    whenShown(
        [&](Tfrm_CZYDataCollect* shown) {
            shownAgain = shown;
            shown->setModalResult(vcl::mrCancel);
        },
        &seen);
    EXPECT_FALSE(ShowCZYDataCollect_FunCode(0, 0, 0)) << "only a save answers true";
    EXPECT_TRUE(seen);
    EXPECT_EQ(shownAgain, shownDialog) << "no second dialog";
}
