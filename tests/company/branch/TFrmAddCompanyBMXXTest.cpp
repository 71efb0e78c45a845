#include "company/branch/TFrmAddCompanyBMXX.h"
#include "shell/intf/f_KPRXCompanyMgrIntf.h"

#include "platform/TWindowHandle.h"
#include "shell/HostAccess.h"
#include "ui/draw/VclColor.h"

#include "host/services/TGlobalAccess.h"
#include "host/services/THostServices.h"
#include "host/services/store/TKPRXCompanyManager.h"
#include "host/services/store/TKjywrInfo.h"
#include "host/services/store/TKjywrInfoManager.h"
#include "host/services/ui/TUIService.h"
#include "tests/common/TestHost.h"
#include "tests/common/TestSupport.h"

#include "ui/controls/TPNGImageButton.h"
#include "ui/controls/TQmrtPanel.h"
#include "ui/controls/TYRNCheckBox.h"
#include "ui/controls/TYRNEdit.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using testsupport::findByName;
using testsupport::typeText;

namespace {

const QString numberPrompt = QStringLiteral("请输入3位以内数字，如: 1，101");
const QString namePrompt = QStringLiteral("请输入10位以内汉字、数字、字母");
const QString success = QStringLiteral("部门设置成功。");
const QString clash = QStringLiteral("当前部门编号已被本企业使用，请输入其他部门编号。");

struct BranchHost
{
    BranchHost()
    {
        ClearHostInterfaceCache();
        access = THostServices::instance().GlobalAccess();
        manager = THostServices::instance().KPRXCompanyManager();
    }
    QStringList messages() const { return access->UIService()->MessageTexts(); }
    std::shared_ptr<TKjywrInfo> registerCompany(const QString& nsrsbh)
    {
        QString message;
        auto company = manager->Register(nsrsbh, QStringLiteral("测试企业"), QString(), 1, message);
        EXPECT_TRUE(company) << message.toStdString();
        return company;
    }
    // A further department record of an already registered taxpayer id.
    std::shared_ptr<TKjywrInfo> addDepartment(const QString& nsrsbh, const QString& number, bool enabled)
    {
        auto record =
            std::dynamic_pointer_cast<TKjywrInfo>(THostServices::instance().KjywrInfoManager()->NewKjywrInfo());
        record->SetNsrsbh(nsrsbh);
        record->SetName(QStringLiteral("测试企业") + number);
        record->SetBranchStatus(1);
        record->SetBranchNo(number);
        record->SetBranchName(QStringLiteral("部门") + number);
        record->SetBranchEnabled(enabled);
        EXPECT_EQ(record->Save(QStringLiteral("SAVETYPE=INSERT;")), 0);
        return record;
    }
    std::shared_ptr<TKjywrInfo> stored(const std::shared_ptr<TKjywrInfo>& company)
    {
        QString message;
        auto record = manager->StoredRecord(company, message);
        EXPECT_TRUE(record) << message.toStdString();
        return record;
    }
    bool saveCalled() const { return manager->Calls().filter(QStringLiteral("SaveBranchSetting")).size() > 0; }

    testsupport::TestHost host;
    std::shared_ptr<TGlobalAccess> access;
    std::shared_ptr<TKPRXCompanyManager> manager;
};

struct Controls
{
    explicit Controls(QWidget* form)
        : enable(findByName<TYRNCheckBox>(form, "chkSFQYFBM"))
        , number(findByName<TYRNEdit>(form, "edtBMBH"))
        , name(findByName<TYRNEdit>(form, "edtBMMC"))
        , save(findByName<TPNGImageButton>(form, "btnSave"))
        , close(findByName<TPNGImageButton>(form, "btnCloseSBMS"))
    {
    }
    bool complete() const { return enable && number && name && save && close; }
    void clickSave() const { QTest::mouseClick(save, Qt::LeftButton); }

    TYRNCheckBox* enable;
    TYRNEdit* number;
    TYRNEdit* name;
    TPNGImageButton* save;
    TPNGImageButton* close;
};

QColor textColor(const QWidget* edit)
{
    return edit->palette().color(QPalette::Active, QPalette::Text);
}

// Types into an edit as the user would: focus first (which clears a placeholder), then the keys.
void enter(TYRNEdit* edit, const QString& text)
{
    edit->setFocus(Qt::MouseFocusReason);
    EXPECT_TRUE(QTest::qWaitFor([&] { return edit->hasFocus(); }, 1000));
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    typeText(edit, text);
}

// Runs the host's BranchSet through the form's view; inside runs once the modal run has started.
// A form still open afterwards is closed with its close button, as the user would.
bool runBranchSet(TFrmAddCompanyBMXX& form, const std::shared_ptr<IKjywrInfo>& company,
                  const std::function<void(TFrmAddCompanyBMXX&, Controls&)>& inside)
{
    bool seen = false;
    QTimer::singleShot(0, &form, [&] {
        seen = true;
        EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
        Controls c(&form);
        if (c.complete())
            inside(form, c);
        if (form.inModalRun() && c.close)
            QTest::mouseClick(c.close, Qt::LeftButton);
    });
    std::shared_ptr<IBranchSetView> view = form.ViewIntf();
    const bool result = view->BranchSet(company);
    EXPECT_TRUE(seen);
    return result;
}

} // namespace

TEST(TFrmAddCompanyBMXXGui, LayoutPlaceholdersAndSwitch)
{
    BranchHost h;
    TFrmAddCompanyBMXX form;
    Controls c(&form);
    ASSERT_TRUE(c.complete());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("FrmAddCompanyBMXX"));
    EXPECT_EQ(form.lblSysTitle()->text(), QStringLiteral("分部门申报设置"));
    EXPECT_EQ(form.size(), QSize(493, 347));
    EXPECT_TRUE(c.enable->isChecked());
    EXPECT_EQ(c.enable->text(), QStringLiteral("启用分部门申报"));
    EXPECT_EQ(
        c.enable->toolTip(),
        QStringLiteral(
            "适用于每月需分批次进行多次扣缴申报的单位，同一自然人（人员）请勿在同税号的不同部门中重复添加或申报。"));
    EXPECT_EQ(c.number->maxLength(), 32767) << "no MaxLength: the check counts the bytes";
    EXPECT_EQ(c.number->borderColor(), vcl::toQColor(16747776));
    EXPECT_EQ(form.tmrShow()->objectName(), QStringLiteral("tmrShow"));
    EXPECT_FALSE(form.tmrShow()->isActive());
    EXPECT_EQ(form.tmrShow()->interval(), 1000);

    auto company = h.registerCompany(QStringLiteral("91110000MA0000001X"));
    company->SetBranchNo(QStringLiteral("12"));
    ASSERT_EQ(company->Save(QStringLiteral("SAVETYPE=UPDATE;")), 0);
    runBranchSet(form, company, [&](TFrmAddCompanyBMXX& f, Controls& c) {
        // Loaded values in the text colour, a missing one as its prompt.
        EXPECT_EQ(c.number->text(), QStringLiteral("12"));
        EXPECT_EQ(textColor(c.number), vcl::toQColor(6710886));
        EXPECT_EQ(c.name->text(), namePrompt);
        EXPECT_EQ(textColor(c.name), vcl::toQColor(13553358));
        EXPECT_FALSE(c.number->hasFocus());
        EXPECT_FALSE(c.name->hasFocus());
        EXPECT_FALSE(f.tmrShow()->isActive()) << "no watch with a company";
        testsupport::saveScreenshot(f.grab().toImage(), QStringLiteral("TFrmAddCompanyBMXX"));

        // Entering clears the prompt; leaving empty puts it back.
        c.name->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([&] { return c.name->hasFocus(); }, 1000));
        EXPECT_EQ(c.name->text(), QString());
        EXPECT_EQ(textColor(c.name), vcl::toQColor(6710886));
        c.number->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([&] { return c.number->hasFocus(); }, 1000));
        EXPECT_EQ(c.name->text(), namePrompt);
        EXPECT_EQ(textColor(c.name), vcl::toQColor(13553358));
        EXPECT_EQ(c.number->text(), QStringLiteral("12")) << "a value is not a prompt";

        // Unticking disables input and saving and puts both prompts back.
        QTest::mouseClick(c.enable, Qt::LeftButton);
        EXPECT_FALSE(c.enable->isChecked());
        EXPECT_FALSE(c.number->isEnabled());
        EXPECT_FALSE(c.name->isEnabled());
        EXPECT_FALSE(c.save->isEnabled());
        EXPECT_EQ(c.number->text(), numberPrompt);
        EXPECT_EQ(textColor(c.number), vcl::toQColor(13553358));
        c.clickSave();
        QTest::mouseClick(c.enable, Qt::LeftButton);
        EXPECT_TRUE(c.save->isEnabled());
        EXPECT_TRUE(c.number->isEnabled());
    });
    EXPECT_FALSE(h.saveCalled()) << "a disabled save sends nothing";
    EXPECT_TRUE(h.messages().isEmpty()) << h.messages().join(u'|').toStdString();
    EXPECT_EQ(form.modalResult(), vcl::mrCancel);
    EXPECT_TRUE(form.isHidden());
}

struct BranchInputCase
{
    const char* label;
    QString number; // null: left at its prompt
    QString name;
    QString message; // the first message; "部门设置成功。" when all checks pass
    const char* focus; // the edit focused after a refusal
};

void PrintTo(const BranchInputCase& c, std::ostream* os)
{
    *os << c.label;
}

class TFrmAddCompanyBMXXChecks : public ::testing::TestWithParam<BranchInputCase>
{
};

TEST_P(TFrmAddCompanyBMXXChecks, FirstFailingRuleShowsItsMessage)
{
    const BranchInputCase& tc = GetParam();
    BranchHost h;
    auto company = h.registerCompany(QStringLiteral("91110000MA0000002X"));
    TFrmAddCompanyBMXX form;
    const bool saved = runBranchSet(form, company, [&](TFrmAddCompanyBMXX&, Controls& c) {
        if (!tc.number.isNull())
            enter(c.number, tc.number);
        if (!tc.name.isNull())
            enter(c.name, tc.name);
        c.enable->setFocus();
        c.clickSave();
        ASSERT_FALSE(h.messages().isEmpty());
        EXPECT_EQ(h.messages().first(), tc.message);
        if (tc.focus) {
            QWidget* focus = form.findChild<QWidget*>(QString::fromLatin1(tc.focus));
            EXPECT_TRUE(QTest::qWaitFor([&] { return focus && focus->hasFocus(); }, 1000));
        }
    });
    const bool passes = tc.message == success;
    EXPECT_EQ(saved, passes);
    EXPECT_EQ(h.saveCalled(), passes);
    EXPECT_EQ(h.messages().size(), 1) << h.messages().join(u'|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Rules, TFrmAddCompanyBMXXChecks,
    ::testing::Values(
        BranchInputCase{"NumberAtPrompt", QString(), QStringLiteral("研发部"), QStringLiteral("请输入部门编号。"),
                        "edtBMBH"},
        BranchInputCase{"NumberBlank", QStringLiteral("   "), QStringLiteral("研发部"),
                        QStringLiteral("请输入部门编号。"), "edtBMBH"},
        BranchInputCase{"NumberFourDigits", QStringLiteral("1234"), QStringLiteral("研发部"), numberPrompt, "edtBMBH"},
        BranchInputCase{"NumberWithLetter", QStringLiteral("1a"), QStringLiteral("研发部"), numberPrompt, "edtBMBH"},
        BranchInputCase{"NumberChinese", QStringLiteral("一"), QStringLiteral("研发部"), numberPrompt, "edtBMBH"},
        // The characters just below "0" and just above "9", and a full-width digit.
        BranchInputCase{"NumberWithASlash", QStringLiteral("1/"), QStringLiteral("研发部"), numberPrompt, "edtBMBH"},
        BranchInputCase{"NumberWithAColon", QStringLiteral("1:"), QStringLiteral("研发部"), numberPrompt, "edtBMBH"},
        BranchInputCase{"NumberFullWidthDigit", QStringLiteral("１"), QStringLiteral("研发部"), numberPrompt,
                        "edtBMBH"},
        BranchInputCase{"NameBlank", QStringLiteral("1"), QStringLiteral("   "), QStringLiteral("请输入部门名称。"),
                        "edtBMMC"},
        BranchInputCase{"NameElevenBytes", QStringLiteral("101"), QStringLiteral("财务管理部a"), namePrompt, "edtBMMC"},
        BranchInputCase{"NameAtPrompt", QStringLiteral("1"), QString(), QStringLiteral("请输入部门名称。"), "edtBMMC"},
        BranchInputCase{"NameSixChinese", QStringLiteral("101"), QStringLiteral("财务管理部门"), namePrompt, "edtBMMC"},
        BranchInputCase{"NameElevenLetters", QStringLiteral("101"), QStringLiteral("abcdefghijk"), namePrompt,
                        "edtBMMC"},
        BranchInputCase{"LeadingZerosAndFiveChinese", QStringLiteral("007"), QStringLiteral("财务管理部"), success,
                        nullptr},
        BranchInputCase{"TrimmedTenLetters", QStringLiteral(" 1 "), QStringLiteral(" abcdefghij "), success, nullptr}),
    [](const ::testing::TestParamInfo<BranchInputCase>& info) { return std::string(info.param.label); });

TEST(TFrmAddCompanyBMXXGui, GoodSettingReachesTheManagerAndIsStored)
{
    BranchHost h;
    const QString nsrsbh = QStringLiteral("91110000MA0000003X");
    auto company = h.registerCompany(nsrsbh);
    TFrmAddCompanyBMXX form;
    const bool saved = runBranchSet(form, company, [&](TFrmAddCompanyBMXX&, Controls& c) {
        enter(c.number, QStringLiteral(" 021 "));
        enter(c.name, QStringLiteral("销售部"));
        c.clickSave();
    });
    EXPECT_TRUE(saved);
    EXPECT_EQ(h.messages(), QStringList{success});
    EXPECT_TRUE(h.manager->Calls().contains(QStringLiteral("SaveBranchSetting %1").arg(company->GetId())));
    const auto stored = h.stored(company);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->GetBranchNo(), QStringLiteral("021"));
    EXPECT_EQ(stored->GetBranchName(), QStringLiteral("销售部"));
    EXPECT_TRUE(stored->IsBranchEnabled());
    EXPECT_TRUE(form.isHidden()) << "closing only hides: the registered instance serves the next call";

    // The same instance serves the next call with the stored values.
    h.access->UIService()->ClearMessages();
    const bool again = runBranchSet(form, stored, [&](TFrmAddCompanyBMXX&, Controls& c) {
        EXPECT_EQ(c.number->text(), QStringLiteral("021"));
        EXPECT_EQ(c.name->text(), QStringLiteral("销售部"));
    });
    EXPECT_FALSE(again) << "closed with 关闭";
    EXPECT_EQ(form.modalResult(), vcl::mrCancel);
}

TEST(TFrmAddCompanyBMXXGui, DepartmentNumberOfAnotherDepartmentIsRefused)
{
    BranchHost h;
    const QString nsrsbh = QStringLiteral("91110000MA0000004X");
    auto company = h.registerCompany(nsrsbh);
    company->SetBranchStatus(1);
    company->SetBranchEnabled(true);
    company->SetBranchNo(QStringLiteral("001"));
    company->SetBranchName(QStringLiteral("总部"));
    ASSERT_EQ(company->Save(QStringLiteral("SAVETYPE=UPDATE;")), 0);
    h.addDepartment(nsrsbh, QStringLiteral("002"), true);
    h.manager->ClearCalls();

    TFrmAddCompanyBMXX form;
    const bool saved = runBranchSet(form, company, [&](TFrmAddCompanyBMXX&, Controls& c) {
        enter(c.number, QStringLiteral("002"));
        c.enable->setFocus();
        c.clickSave();
        EXPECT_EQ(h.messages(), QStringList{clash});
        EXPECT_TRUE(QTest::qWaitFor([&] { return c.number->hasFocus(); }, 1000));
        EXPECT_EQ(c.number->text(), QStringLiteral("002")) << "a refusal keeps the typed values";
        EXPECT_FALSE(h.saveCalled());

        // The company's own number, saved again with a new name, is no clash.
        h.access->UIService()->ClearMessages();
        enter(c.number, QStringLiteral("001"));
        enter(c.name, QStringLiteral("总部办公室"));
        c.clickSave();
    });
    EXPECT_TRUE(saved);
    EXPECT_EQ(h.messages(), QStringList{success});
    EXPECT_EQ(h.stored(company)->GetBranchName(), QStringLiteral("总部办公室"));
}

TEST(TFrmAddCompanyBMXXGui, WithoutTheSwitchOnTheManagerAloneDecides)
{
    BranchHost h;
    const QString nsrsbh = QStringLiteral("91110000MA0000005X");
    auto company = h.registerCompany(nsrsbh);
    h.addDepartment(nsrsbh, QStringLiteral("002"), true);

    TFrmAddCompanyBMXX form;
    const bool saved = runBranchSet(form, company, [&](TFrmAddCompanyBMXX&, Controls& c) {
        enter(c.number, QStringLiteral("002"));
        enter(c.name, QStringLiteral("二部"));
        c.clickSave();
        // The form runs no clash test of its own; the manager refuses with its text.
        EXPECT_EQ(h.messages(), QStringList{QStringLiteral("部门编号002已被本企业的其他部门使用，请重新输入。")});
        EXPECT_TRUE(form.inModalRun());
    });
    EXPECT_FALSE(saved);
    EXPECT_FALSE(h.saveCalled());
}

TEST(TFrmAddCompanyBMXXGui, StepsAsideWhileTheBrowserWindowIsOpen)
{
    BranchHost h;
    TFrmAddCompanyBMXX* form = CreateDepartmentSettingForm(nullptr);
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->isHidden()) << "the export leaves it hidden";
    form->tmrShow()->setInterval(20);

    struct ShowCounter : QObject
    {
        int shows = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Show)
                ++shows;
            return false;
        }
    } counter;
    form->installEventFilter(&counter);

    form->show();
    EXPECT_TRUE(form->tmrShow()->isActive()) << "the watch runs for the form without a company";
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->shownByWatch(); }, 2000));
    EXPECT_EQ(counter.shows, 1);

    QObject browser;
    {
        // Another class is not the browser.
        platform::TWindowHandle other(QStringLiteral("morvel Web Browser Window2"), &browser,
                                      [](UINT, WPARAM, LPARAM) -> LRESULT { return 0; });
        QTest::qWait(100);
        EXPECT_TRUE(form->isVisible());
    }
    {
        platform::TWindowHandle window(
            QStringLiteral("morvel Web Browser Window"), &browser, [](UINT, WPARAM, LPARAM) -> LRESULT { return 0; },
            QStringLiteral("任意标题"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return form->isHidden(); }, 2000));
        EXPECT_FALSE(form->shownByWatch());
        QTest::qWait(150);
        EXPECT_TRUE(form->isHidden()) << "stays aside while the window is open";
        EXPECT_EQ(counter.shows, 1);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->isVisible(); }, 2000));
    QTest::qWait(150);
    EXPECT_EQ(counter.shows, 2) << "comes back once, not on every tick";
    EXPECT_TRUE(form->shownByWatch());

    QTest::mouseClick(findByName<TPNGImageButton>(form, "btnCloseSBMS"), Qt::LeftButton);
    EXPECT_FALSE(form->tmrShow()->isActive());
    EXPECT_TRUE(form->isHidden());
    form->removeEventFilter(&counter);
    EXPECT_TRUE(Tfrm_CustomDlgNew::Destroy(form));
}
