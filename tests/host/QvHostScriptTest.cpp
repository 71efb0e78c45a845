// qvhost as a process, driven by its --script option through the real menu and dialogs: every
// dialog it offers is opened, used, and the program must end with status 0.
#include "host/qvhost/TMainFrame.h"
#include "host/services/TGlobalAccess.h"
#include "host/services/THostServices.h"
#include "host/services/config/TSysConfig.h"
#include "host/services/store/TCZYManager.h"
#include "host/services/store/TKPRXCompanyManager.h"
#include "host/services/store/TKjywrInfo.h"
#include "host/services/store/TKjywrInfoManager.h"

#include "tests/common/TestSupport.h"
#include "tests/host/QvHostRun.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using qvhosttest::seedCompanies;
using qvhosttest::TRun;

// What the start-up of qvhost shows on a data folder of one company without its tax officer, before
// the main window: the company is entered, and the officer dialog that follows is closed unfilled.
constexpr const char16_t* kStartupSteps = u"click edt_XM\n"
                                          u"close\n";

// A start-up that enters no company ends qvhost: the dialogs of the menu need one entered.
void seedCompanyWithoutOfficer(const QString& dataFolder)
{
    auto& host = THostServices::instance();
    host.Reset();
    host.Configure(QDir(dataFolder).filePath(QStringLiteral("data")));
    QString message;
    EXPECT_TRUE(host.KPRXCompanyManager()->Register(QStringLiteral("91110000MA00000009"), QStringLiteral("壬企业"),
                                                    QString(), 1, message))
        << message.toStdString();
    EXPECT_TRUE(host.GlobalAccess()->SysConfig()->SetValue(QStringLiteral("IsMultiCompanyManage"), false));
    host.Reset();
}

// startupSteps answer what the start-up shows before the main window; with the default ones the
// data folder gets its company first.
TRun runQvHost(const QString& dataFolder, const QString& steps, const char16_t* startupSteps = kStartupSteps,
               const QStringList& options = {})
{
    if (startupSteps == kStartupSteps)
        seedCompanyWithoutOfficer(dataFolder);
    return qvhosttest::runScript(dataFolder, QString::fromUtf16(startupSteps) + steps, options);
}

// The officer as qvhost stored it in its data folder.
TCZYData storedOfficer(const QString& dataFolder)
{
    auto& host = THostServices::instance();
    host.Reset();
    host.Configure(QDir(dataFolder).filePath(QStringLiteral("data")));
    const TCZYData stored = host.CZYManager()->Stored();
    host.Reset();
    return stored;
}

QString menuCaption(QString text)
{
    static const QRegularExpression accelerator(QStringLiteral("\\(&.\\)"));
    return text.remove(accelerator).remove(QStringLiteral("...")).remove(QLatin1Char('&')).trimmed();
}

// The steps that open the officer dialog, refuse a save without a name and save a valid officer.
constexpr const char16_t* kOfficerSteps = u"menu 办税人员信息\n"
                                          u"click btnSave\n"
                                          u"box ok 请输入姓名。\n"
                                          u"type edt_XM 张三\n"
                                          u"type edt_SJ 13800138000\n"
                                          u"click btnSave\n"
                                          u"idle\n";

struct TDialogUse
{
    const char* label;
    const char16_t* menuEntry; // the dialog's entry in the main window's menu
    const char16_t* steps;
    const char16_t* quit; // how the person leaves qvhost
    bool savesOfficer;    // else the entry only tells the main window (copy-data 1316)
};

const TDialogUse dialogUses[] = {
    {"OfficerThenMenuQuit", u"办税人员信息", kOfficerSteps, u"menu 退出\n", true},
    {"OfficerThenCloseButton", u"办税人员信息", kOfficerSteps, u"close\n", true},
    // The department settings of a company not filed for department declaration stay hidden: the
    // main window hears of them.
    {"DepartmentSettingThenMenuQuit", u"分部门申报设置", u"menu 分部门申报设置\nidle\n", u"menu 退出\n", false},
    // The company view of an installation of one company, left by its close button.
    {"CompanyViewThenMenuQuit", u"企业管理", u"menu 企业管理\nclick sbtn_Close\nidle\n", u"menu 退出\n", false},
};

void PrintTo(const TDialogUse& use, std::ostream* os)
{
    *os << use.label;
}

class QvHostDialogs : public ::testing::TestWithParam<TDialogUse>
{
};

} // namespace

TEST_P(QvHostDialogs, UsedDialogThenQuitEndsWithStatusZero)
{
    const TDialogUse& use = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const TRun run = runQvHost(dir.path(), QString::fromUtf16(use.steps) + QString::fromUtf16(use.quit));
    EXPECT_EQ(run.status, QProcess::NormalExit) << run.errors.toStdString();
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString() << run.log.toStdString();
    EXPECT_TRUE(run.log.contains(QStringLiteral("qvhost ended with status 0"))) << run.log.toStdString();
    if (!use.savesOfficer) {
        EXPECT_TRUE(run.log.contains(QStringLiteral("copy-data 1316: "))) << run.log.toStdString();
        return;
    }
    const TCZYData officer = storedOfficer(dir.path());
    EXPECT_EQ(officer.name, QStringLiteral("张三"));
    EXPECT_EQ(officer.mobile, QStringLiteral("13800138000"));
}

INSTANTIATE_TEST_SUITE_P(Script, QvHostDialogs, ::testing::ValuesIn(dialogUses),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(QvHostDialogs, EveryMenuEntryIsCovered)
{
    TMainFrame frame;
    QSet<QString> entries;
    for (QAction* top : frame.menuBar()->actions()) {
        if (QMenu* menu = top->menu()) {
            for (QAction* entry : menu->actions()) {
                if (!entry->isSeparator())
                    entries.insert(menuCaption(entry->text()));
            }
        }
    }
    entries.remove(QStringLiteral("退出"));
    QSet<QString> covered;
    for (const TDialogUse& use : dialogUses)
        covered.insert(QString::fromUtf16(use.menuEntry));
    EXPECT_EQ(entries, covered) << "each dialog of the menu needs its row above";
}

TEST(QvHostScript, AStepThatCannotRunEndsWithStatusTwoNamingItsLine)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const TRun run = runQvHost(dir.path(), QStringLiteral("menu 办税人员信息\nclick btnNowhere\n"));
    EXPECT_EQ(run.status, QProcess::NormalExit) << run.errors.toStdString();
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.errors.contains(QStringLiteral("script line 4 (click btnNowhere): no control \"btnNowhere\"")))
        << run.errors.toStdString();
    EXPECT_TRUE(storedOfficer(dir.path()).name.isEmpty());
}

TEST(QvHostScript, AMessageBoxOfAnotherTextStopsTheScript)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const TRun run =
        runQvHost(dir.path(), QStringLiteral("menu 办税人员信息\nclick btnSave\nbox ok 请输入手机号码。\n"));
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.errors.contains(QStringLiteral("the message box says \"请输入姓名。\"")))
        << run.errors.toStdString();
}

TEST(QvHostScript, AnUnreadableScriptIsRefusedBeforeStart)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const TRun run = runQvHost(dir.path(), QStringLiteral("menu 办税人员信息\npress btnSave\n"));
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.errors.contains(QStringLiteral("script line 4: unknown step \"press\"")))
        << run.errors.toStdString();
    EXPECT_FALSE(run.log.contains(QStringLiteral("qvhost started"))) << "nothing started";
}

namespace {

// The companies qvhost left in its data folder: name and remark by id.
QMap<qint32, QPair<QString, QString>> storedCompanies(const QString& dataFolder)
{
    auto& host = THostServices::instance();
    host.Reset();
    host.Configure(QDir(dataFolder).filePath(QStringLiteral("data")));
    QMap<qint32, QPair<QString, QString>> stored;
    std::shared_ptr<IKjywrInfos> list;
    EXPECT_EQ(host.KjywrInfoManager()->LoadKjywrInfos(list, QString(), 0), 0);
    for (qint32 i = 0; list && i < list->Count(); ++i) {
        const auto company = list->GetItem(i);
        stored.insert(company->GetId(), {company->GetName(), company->GetRemark()});
    }
    host.Reset();
    return stored;
}

} // namespace

// The company view's add button opens the standard region's add-company form; the company
// registered there appears in the list, and the person enters it from there.
TEST(QvHostCompanyView, TheAddButtonAddsACompanyThatAppearsInTheList)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QList<qint32> ids = seedCompanies(dir.path(), {QStringLiteral("乙企业"), QStringLiteral("甲企业")});
    ASSERT_EQ(ids.size(), 2);
    const TRun run = runQvHost(dir.path(),
                               QStringLiteral("click btnAdd\n"
                                              "click rbMedia\n"
                                              "type edtNSRSBH 110105600037341\n"
                                              "type edtQRNSRSBH 110105600037341\n"
                                              "type edtKJYWRMC 丁企业\n"
                                              "click btnSave\n"
                                              "box ok 保存成功。\n"
                                              "cell VSTMain 2 8\n"
                                              "idle\n"
                                              "menu 退出\n"),
                               u"");
    EXPECT_EQ(run.status, QProcess::NormalExit) << run.errors.toStdString();
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString() << run.log.toStdString();
    const auto stored = storedCompanies(dir.path());
    ASSERT_EQ(stored.size(), 3);
    QStringList names;
    for (const auto& company : stored)
        names << company.first;
    EXPECT_TRUE(names.contains(QStringLiteral("丁企业"))) << names.join(u',').toStdString();
    EXPECT_TRUE(run.log.contains(QStringLiteral("当前企业：丁企业（110105600037341）"))) << run.log.toStdString();
}

// The start-up's flow shows the company view over the three companies; the person searches, sorts
// by name, edits a remark, deletes one and enters another; later the menu shows
// the view again and the host switches to the company chosen there.
TEST(QvHostCompanyView, TheFlowAndTheMenuShowTheCompanyView)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Sorted by name: 丙 before 甲 before 乙.
    const QList<qint32> ids =
        seedCompanies(dir.path(), {QStringLiteral("乙企业"), QStringLiteral("甲企业"), QStringLiteral("丙企业")});
    ASSERT_EQ(ids.size(), 3);
    const TRun run = runQvHost(dir.path(),
                               QStringLiteral("type edtNSRSBH MA000000\n"
                                              "click btnSearch\n"
                                              "cell VSTMain -1 3\n"
                                              "cell VSTMain 0 7\n"
                                              "type edtRemark 新备注\n"
                                              "key edtRemark Return\n"
                                              "cell VSTMain 2 3\n"
                                              "click btnDelete\n"
                                              "box ok 确认删除所选企业吗？\n"
                                              "cell VSTMain 0 8\n"
                                              "idle\n"
                                              "menu 企业管理\n"
                                              "cell VSTMain 1 8\n"
                                              "idle\n"
                                              "menu 退出\n"),
                               u"");
    EXPECT_EQ(run.status, QProcess::NormalExit) << run.errors.toStdString();
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString() << run.log.toStdString();
    const auto stored = storedCompanies(dir.path());
    EXPECT_FALSE(stored.contains(ids[0])) << "乙企业, last by name, was deleted";
    EXPECT_EQ(stored.value(ids[2]).second, QStringLiteral("新备注")) << "丙企业, first by name, got the remark";
    EXPECT_TRUE(stored.contains(ids[1]));
    // Entered from the flow: the first row of the rows reloaded after the delete, 甲企业; then 丙企业
    // from the menu.
    const qsizetype entered = run.log.indexOf(QStringLiteral("当前企业：甲企业（91110000MA0000002X）"));
    const qsizetype switched = run.log.indexOf(QStringLiteral("当前企业：丙企业（91110000MA0000003X）"));
    EXPECT_GE(entered, 0) << run.log.toStdString();
    EXPECT_GT(switched, entered) << run.log.toStdString();
    EXPECT_TRUE(run.log.contains(QStringLiteral("copy-data 1316: "))) << run.log.toStdString();
}

namespace {

struct TLoginUse
{
    const char* label;
    const char* mode;      // --login-mode
    bool localPassword;    // the operator's local password on
    const char16_t* steps; // what the person does in the log-in viewer
};

const TLoginUse loginUses[] = {
    // taxsim's sample account, at the in-process taxsim; a wrong password first.
    {"Account", "1", false,
     u"type edtAccount zjuser01\n"
     u"type edtPassword Zj-2026-wrong\n"
     u"click btnStatic\n"
     u"box ok 账号或密码错误，请重新输入。\n"
     u"type edtPassword Zj-2026-pass\n"
     u"click btnStatic\n"},
    {"LocalPassword", "0", true,
     u"type edtConventionPassword Qv7#Local-26\n"
     u"key edtConventionPassword Return\n"},
};

void PrintTo(const TLoginUse& use, std::ostream* os)
{
    *os << use.label;
}

class QvHostLogin : public ::testing::TestWithParam<TLoginUse>
{
};

} // namespace

// With a log-in mode or the local password, the flow shows the log-in viewer before the company
// view; the person logs in there and enters a company.
TEST_P(QvHostLogin, TheViewerComesBeforeTheCompanyView)
{
    const TLoginUse& use = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_EQ(seedCompanies(dir.path(), {QStringLiteral("甲企业")}).size(), 1);
    if (use.localPassword) {
        auto& host = THostServices::instance();
        host.Reset();
        host.Configure(QDir(dir.path()).filePath(QStringLiteral("data")));
        ASSERT_EQ(host.CZYManager()->SetPassword(QStringLiteral("Qv7#Local-26")), 0);
        host.CZYManager()->SetLoginPasswordEnabled(true);
        ASSERT_EQ(host.CZYManager()->Save(), 0);
        host.Reset();
    }
    const TRun run = runQvHost(dir.path(),
                               QString::fromUtf16(use.steps)
                                   + QStringLiteral("cell VSTMain 0 8\n"
                                                    "idle\n"
                                                    "menu 退出\n"),
                               u"", {QStringLiteral("--login-mode"), QLatin1String(use.mode)});
    EXPECT_EQ(run.status, QProcess::NormalExit) << run.errors.toStdString();
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString() << run.log.toStdString();
    EXPECT_TRUE(run.log.contains(QStringLiteral("当前企业：甲企业（91110000MA0000001X）"))) << run.log.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Script, QvHostLogin, ::testing::ValuesIn(loginUses),
                         [](const auto& info) { return std::string(info.param.label); });
