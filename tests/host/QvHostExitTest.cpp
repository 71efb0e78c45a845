// The ways out of qvhost as a process: cut short in each state of the start-up (by --quit-after, by
// a script step that cannot run, by SIGTERM, by SIGHUP), a start-up that enters no company, SIGINT in the main
// window, and a second qvhost on the same data folder.
#include "host/services/TGlobalAccess.h"
#include "host/services/THostServices.h"
#include "host/services/config/TSysConfig.h"
#include "host/services/store/TCZYManager.h"
#include "host/services/store/TDBAccess.h"
#include "host/services/store/TKPRXCompanyManager.h"
#include "host/services/store/TKjywrInfo.h"
#include "host/services/store/TKjywrInfoManager.h"

#include "tests/common/TestSupport.h"
#include "tests/host/QvHostRun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <optional>
#include <ostream>
#include <string_view>

namespace {

using qvhosttest::TRun;
using qvhosttest::TRunningQvHost;

const QString kPassword = QStringLiteral("Qv7#Exit-2026");
const QString kCompanyA = QStringLiteral("91310000000000001X");
const QString kCompanyB = QStringLiteral("91310000000000002X");

// The substitute host's services on a data folder for as long as a fixture is written.
class TFixture
{
public:
    explicit TFixture(const QString& dataFolder)
    {
        THostServices::instance().Reset();
        THostServices::instance().Configure(dataFolder);
    }
    ~TFixture() { THostServices::instance().Reset(); }
    TFixture(const TFixture&) = delete;
    TFixture& operator=(const TFixture&) = delete;

    void company(const QString& nsrsbh, const QString& name)
    {
        QString message;
        EXPECT_TRUE(host().KPRXCompanyManager()->Register(nsrsbh, name, QString(), 1, message))
            << message.toStdString();
    }
    // A record of the company's department, filed for department declaration.
    void department(const QString& nsrsbh, int number)
    {
        auto record = std::dynamic_pointer_cast<TKjywrInfo>(host().KjywrInfoManager()->NewKjywrInfo());
        ASSERT_NE(record, nullptr);
        record->SetNsrsbh(nsrsbh);
        record->SetName(QStringLiteral("部门%1").arg(number));
        record->SetBranchStatus(1);
        record->SetBranchNo(QString::number(number));
        record->SetRegisterMode(1);
        EXPECT_EQ(record->Save(QStringLiteral("SAVETYPE=INSERT;")), 0);
    }
    void officer()
    {
        auto officer = host().CZYManager();
        officer->SetName(QStringLiteral("张三"));
        officer->SetMobile(QStringLiteral("13800138000"));
        officer->SetPosition(TCZYManager::Positions().value(0));
        officer->SetAddress(QStringLiteral("上海市"));
        officer->SetEditState(1);
        EXPECT_EQ(officer->Save(), 0);
    }
    void password()
    {
        auto officer = host().CZYManager();
        ASSERT_EQ(officer->SetPassword(kPassword), 0);
        officer->SetLoginPasswordEnabled(true);
        EXPECT_EQ(officer->Save(), 0);
    }
    void multiCompany(bool on)
    {
        EXPECT_TRUE(host().GlobalAccess()->SysConfig()->SetValue(QStringLiteral("IsMultiCompanyManage"), on));
    }
    // A natural person the password reset can prove an identity against.
    void person(const QString& name, int idType, const QString& number)
    {
        QString error;
        const bool stored = host().GlobalAccess()->DBAccess()->connection()->withDatabase([&](QSqlDatabase& db) {
            QSqlQuery q(db);
            q.prepare(QStringLiteral("INSERT INTO NSRJCXXZB (KJYWRID, XM, ZZLX, ZZHM) VALUES (1, ?, ?, ?)"));
            q.addBindValue(name);
            q.addBindValue(idType);
            q.addBindValue(number);
            const bool ok = q.exec();
            error = q.lastError().text();
            return ok;
        });
        EXPECT_TRUE(stored) << error.toStdString();
    }

private:
    static THostServices& host() { return THostServices::instance(); }
};

void noFixture(TFixture&) { }

void oneCompanyWithPassword(TFixture& f)
{
    f.company(kCompanyA, QStringLiteral("甲企业"));
    f.officer();
    f.password();
}

void twoCompanies(TFixture& f)
{
    f.company(kCompanyA, QStringLiteral("甲企业"));
    f.company(kCompanyB, QStringLiteral("乙企业"));
    f.officer();
}

// A company and a department record under the same taxpayer id: the company picker.
void companyAndDepartment(TFixture& f)
{
    f.company(kCompanyA, QStringLiteral("甲企业"));
    f.department(kCompanyA, 1);
    f.officer();
}

// Two department records of one taxpayer id: the department picker.
void twoDepartments(TFixture& f)
{
    f.department(kCompanyA, 1);
    f.department(kCompanyA, 2);
    f.officer();
}

// One Shanghai company registered with its certificate key: the PIN prompt before it is entered.
void shanghaiCompany(TFixture& f)
{
    f.multiCompany(false);
    QString message;
    EXPECT_TRUE(THostServices::instance().KPRXCompanyManager()->Register(
        QStringLiteral("310101000000000"), QStringLiteral("上海甲公司"), QStringLiteral("310101000000000-1"), 1,
        message))
        << message.toStdString();
    f.officer();
}

// One company, its officer, no multi-company view: the start-up enters it at once.
void oneCompanyEnteredAtOnce(TFixture& f)
{
    f.multiCompany(false);
    f.company(kCompanyA, QStringLiteral("甲企业"));
    f.officer();
}

// The wizard's steps up to each step; a row adds the step that proves it is there.
const QString kToTaxInfo = QStringLiteral("type edtNSRSBH 110105600037341\n"
                                          "type edtQRNSRSBH 110105600037341\n"
                                          "click btnNext\n");
const QString kToOfficer = kToTaxInfo + QStringLiteral("click btnNext\n");
const QString kToPassword = kToOfficer
    + QStringLiteral("type edt_XM 张三\n"
                     "type edt_SJ 13800138000\n"
                     "click btnNext\n");
const QString kToBackup = kToPassword + QStringLiteral("click btnNext\n");

// A state of the start-up: the data folder it needs, qvhost's options, the script steps that reach
// it (the last one runs only inside it), when --quit-after comes safely after them, and how long a
// step may wait (the first step of the wizard waits out the welcome picture).
struct TStartupState
{
    const char* name;
    void (*prepare)(TFixture&);
    QStringList options;
    QString steps;
    double quitAfterSeconds;
    int stepSeconds;
};

// The welcome picture stays about 2.3 seconds from its showing, which comes about half a second
// after the start: the quit and the failing step must come within.
const TStartupState startupStates[] = {
    {"Welcome", noFixture, {}, QStringLiteral("click Image1\n"), 2.5, 1},
    {"WizardBaseInfo", noFixture, {}, QStringLiteral("type edtNSRSBH 110105600037341\n"), 8, 5},
    {"WizardTaxInfo", noFixture, {}, kToTaxInfo + QStringLiteral("click lblSZD\n"), 8, 5},
    {"WizardOfficer", noFixture, {}, kToOfficer + QStringLiteral("type edt_XM 张三\n"), 8, 5},
    {"WizardPassword", noFixture, {}, kToPassword + QStringLiteral("click chkQDDLMM\n"), 8, 5},
    {"WizardBackup", noFixture, {}, kToBackup + QStringLiteral("click lbl24\n"), 8, 5},
    {"LoginViewer", oneCompanyWithPassword, {}, QStringLiteral("type edtConventionPassword abc\n"), 5, 1},
    {"PasswordFormOfTheModulesRoad",
     oneCompanyWithPassword,
     {QStringLiteral("--no-company-manager")},
     QStringLiteral("type edt_PassWord abc\n"),
     5,
     1},
    {"CompanyView", twoCompanies, {}, QStringLiteral("type edtNSRMC 甲\n"), 5, 1},
    {"CompanyPicker",
     companyAndDepartment,
     {QStringLiteral("--nsrsbh"), kCompanyA},
     QStringLiteral("click lbl1\n"),
     5,
     1},
    {"DepartmentPicker", twoDepartments, {QStringLiteral("--nsrsbh"), kCompanyA}, QStringLiteral("click lbl1\n"), 5, 1},
    {"CertificatePrompt",
     shanghaiCompany,
     {QStringLiteral("--region"), QStringLiteral("31"), QStringLiteral("--ca-key"), QStringLiteral("present")},
     QStringLiteral("type edtPrivateKey 1\n"),
     5,
     1},
    // After the start-up: the main window with the company entered.
    {"MainWindow", oneCompanyEnteredAtOnce, {}, QStringLiteral("idle\n"), 3, 1},
};

enum class TWayOut
{
    QuitAfter,
    FailingStep,
    Sigterm,
    Sighup,
};

struct TExitCase
{
    TStartupState state;
    TWayOut way;
};

std::string wayName(TWayOut way)
{
    switch (way) {
    case TWayOut::QuitAfter:
        return "QuitAfter";
    case TWayOut::FailingStep:
        return "FailingStep";
    case TWayOut::Sigterm:
        return "Sigterm";
    case TWayOut::Sighup:
        return "Sighup";
    }
    return "?";
}

void PrintTo(const TExitCase& c, std::ostream* os)
{
    *os << c.state.name << "By" << wayName(c.way);
}

std::vector<TExitCase> exitCases()
{
    std::vector<TExitCase> cases;
    for (const TStartupState& state : startupStates) {
        for (TWayOut way : {TWayOut::QuitAfter, TWayOut::FailingStep, TWayOut::Sigterm, TWayOut::Sighup})
            cases.push_back({state, way});
    }
    return cases;
}

QString dataFolder(const QTemporaryDir& dir)
{
    return QDir(dir.path()).filePath(QStringLiteral("data"));
}

QStringList dataOptions(const QTemporaryDir& dir)
{
    return {QStringLiteral("--data"), dataFolder(dir)};
}

// The data folder of dir, as the fixture writes it.
void prepareDataFolder(const QTemporaryDir& dir, void (*prepare)(TFixture&))
{
    ASSERT_TRUE(dir.isValid());
    TFixture fixture(dataFolder(dir));
    prepare(fixture);
}

QString logFile(const QTemporaryDir& dir)
{
    return QDir(dataFolder(dir)).filePath(QStringLiteral("qvhost.log"));
}

// The last line of the log without its time and thread.
std::string lastLogLine(const QString& log)
{
    const QStringList lines = log.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return lines.isEmpty() ? std::string() : lines.last().section(QLatin1Char(' '), 3).toStdString();
}

// SIGHUP as the qvhost started meanwhile inherits it (SIG_DFL or SIG_IGN), whatever the test
// runner's own is (nohup ignores it).
class TSighupForStart
{
public:
    explicit TSighupForStart(void (*handler)(int))
    {
        struct sigaction action = {};
        action.sa_handler = handler;
        sigemptyset(&action.sa_mask);
        sigaction(SIGHUP, &action, &before_);
    }
    ~TSighupForStart() { sigaction(SIGHUP, &before_, nullptr); }
    TSighupForStart(const TSighupForStart&) = delete;
    TSighupForStart& operator=(const TSighupForStart&) = delete;

private:
    struct sigaction before_ = {};
};

// Nothing of the module outlived it: no crash, no window or view left with the host, no window
// its stop had to find by itself; the run wrote its last line.
void expectCleanEnd(const TRun& run, int status)
{
    EXPECT_EQ(run.status, QProcess::NormalExit) << run.errors.toStdString();
    EXPECT_EQ(run.exitCode, status) << run.errors.toStdString() << run.log.toStdString();
    EXPECT_FALSE(run.errors.contains(QStringLiteral("left with the host"))) << run.errors.toStdString();
    EXPECT_FALSE(run.errors.contains(QStringLiteral("Sanitizer"))) << run.errors.toStdString();
    EXPECT_FALSE(run.log.contains(QStringLiteral("[TModuleWindows.CloseAll]"))) << run.log.toStdString();
    EXPECT_EQ(lastLogLine(run.log), QStringLiteral("HOST qvhost ended with status %1").arg(status).toStdString())
        << run.log.toStdString();
}

class QvHostExit : public ::testing::TestWithParam<TExitCase>
{
};

} // namespace

TEST_P(QvHostExit, EndsWithItsStatusAndLeavesNothingOfTheModule)
{
    const TExitCase& c = GetParam();
    QTemporaryDir dir;
    prepareDataFolder(dir, c.state.prepare);
    const QString pinFile = QDir(dir.path()).filePath(QStringLiteral("pin.txt"));
    QStringList options = dataOptions(dir) + c.state.options;
    if (options.contains(QStringLiteral("--ca-key"))) {
        QFile pin(pinFile);
        ASSERT_TRUE(pin.open(QIODevice::WriteOnly));
        pin.write("Ca-Pin#4821\n");
        options << QStringLiteral("--ca-pin-file") << pinFile;
    }
    QString steps = c.state.steps;
    QStringList environment;
    switch (c.way) {
    case TWayOut::QuitAfter:
        options << QStringLiteral("--quit-after") << QString::number(c.state.quitAfterSeconds);
        break;
    case TWayOut::FailingStep:
        steps += QStringLiteral("click noSuchControl\n");
        // A short wait for the control that never comes.
        environment << QStringLiteral("QVHOST_STEP_SECONDS=%1").arg(c.state.stepSeconds);
        break;
    case TWayOut::Sigterm:
    case TWayOut::Sighup:
        break;
    }
    options << QStringLiteral("--script") << qvhosttest::writeScript(dir.path(), steps);

    std::optional<TSighupForStart> sighup(std::in_place, SIG_DFL);
    TRunningQvHost qvhost(options, logFile(dir), environment);
    sighup.reset();
    const QString reached = QStringLiteral("HOST script done");
    if (c.way == TWayOut::Sigterm || c.way == TWayOut::Sighup) {
        ASSERT_TRUE(qvhost.waitForLog(reached)) << qvhost.log().toStdString();
        qvhost.signal(c.way == TWayOut::Sigterm ? SIGTERM : SIGHUP);
    }
    const TRun run = qvhost.finish();
    // Cut short before its end, the start-up entered nothing, whatever company the wizard stored.
    if (std::string_view(c.state.name) != "MainWindow") {
        EXPECT_FALSE(run.log.contains(QStringLiteral("HOST 当前企业"))) << run.log.toStdString();
    }

    switch (c.way) {
    case TWayOut::QuitAfter: {
        expectCleanEnd(run, 0);
        const qsizetype quit = run.log.indexOf(QStringLiteral("HOST quit after"));
        EXPECT_GT(quit, run.log.indexOf(reached)) << "cut short in the state: " << run.log.toStdString();
        EXPECT_GE(run.log.indexOf(reached), 0) << run.log.toStdString();
        break;
    }
    case TWayOut::FailingStep:
        expectCleanEnd(run, 2);
        EXPECT_TRUE(run.errors.contains(QStringLiteral("(click noSuchControl): no control \"noSuchControl\"")))
            << run.errors.toStdString();
        break;
    case TWayOut::Sigterm:
    case TWayOut::Sighup: {
        // A closed terminal (SIGHUP) asks qvhost to end as SIGTERM does: nothing is cut off.
        expectCleanEnd(run, 0);
        const QString line = QStringLiteral("HOST %1: qvhost ends")
                                 .arg(c.way == TWayOut::Sigterm ? QStringLiteral("SIGTERM") : QStringLiteral("SIGHUP"));
        EXPECT_GT(run.log.indexOf(line), run.log.indexOf(reached)) << run.log.toStdString();
        break;
    }
    }
}

INSTANTIATE_TEST_SUITE_P(StartUp, QvHostExit, ::testing::ValuesIn(exitCases()), [](const auto& info) {
    return std::string(info.param.state.name) + "By" + wayName(info.param.way);
});

namespace {

const QString kEnteredLine = QStringLiteral("HOST 当前企业：甲企业（91310000000000001X）");

// A start-up that ends without a company, and what the person tries next in the main window.
struct TNoCompanyCase
{
    const char* name;
    void (*prepare)(TFixture&);
    QStringList options;
    const char16_t* steps; // the last one uses the main window's menu
    const char16_t* reason;
};

void PrintTo(const TNoCompanyCase& c, std::ostream* os)
{
    *os << c.name;
}

const TNoCompanyCase noCompanyCases[] = {
    {"LoginViewerClosed", oneCompanyWithPassword, {}, u"click btnClose\nbox ok 未登录。\nmenu 企业管理\n", u"未登录。"},
    {"WizardLeft",
     noFixture,
     {},
     u"click img_Close\nbox ok 软件设置还未完成，是否确认要退出系统？\nbox ok 企业注册已取消。\nmenu 企业管理\n",
     u"企业注册已取消。"},
    {"PasswordFormClosedOnTheModulesRoad",
     oneCompanyWithPassword,
     {QStringLiteral("--no-company-manager")},
     u"click btn_Close\nmenu 企业管理\n",
     u"未进入企业。"},
    {"CompanyViewClosed", twoCompanies, {}, u"click sbtn_Close\nbox ok 未选择企业。\nmenu 企业管理\n", u"未选择企业。"},
};

class QvHostNoCompany : public ::testing::TestWithParam<TNoCompanyCase>
{
};

} // namespace

// No company entered: no main window whose menu would lead around the log-in, the reason on
// standard error and with the result line, status 3.
TEST_P(QvHostNoCompany, EndsWithStatusThreeAndItsReasonWithoutAMainWindow)
{
    const TNoCompanyCase& c = GetParam();
    QTemporaryDir dir;
    prepareDataFolder(dir, c.prepare);
    const QString steps = QString::fromUtf16(c.steps);
    const TRun run = qvhosttest::runScript(dir.path(), steps, c.options);
    const QString reason = QString::fromUtf16(c.reason);
    expectCleanEnd(run, 3);
    EXPECT_TRUE(run.errors.contains(QStringLiteral("qvhost: %1\n").arg(reason))) << run.errors.toStdString();
    EXPECT_TRUE(
        run.output.contains(QStringLiteral("ShowInitSubApp_CM: ExecuteRet=False returncode=1 (%1)").arg(reason)))
        << run.output.toStdString();
    // The data folder is named at the start.
    EXPECT_TRUE(run.errors.startsWith(QStringLiteral("qvhost: data folder %1\n").arg(dataFolder(dir))))
        << run.errors.toStdString();
    const int menuLine = static_cast<int>(steps.count(QLatin1Char('\n')));
    EXPECT_FALSE(run.log.contains(QStringLiteral("script line %1: menu").arg(menuLine)))
        << "the main window was there: " << run.log.toStdString();
    EXPECT_FALSE(run.log.contains(kEnteredLine)) << run.log.toStdString();
}

INSTANTIATE_TEST_SUITE_P(StartUp, QvHostNoCompany, ::testing::ValuesIn(noCompanyCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A start-up the module skips (an ExecuteType other than 1 in the host's new style) answers True but
// enters nothing: qvhost has no log-in of its own, so no main window opens whose 企业管理 would
// enter the company around its log-in password.
TEST(QvHostNoCompany, ASkippedStartUpOpensNoMainWindow)
{
    for (const char* executeType : {"0", "2"}) {
        SCOPED_TRACE(executeType);
        QTemporaryDir dir;
        prepareDataFolder(dir, oneCompanyWithPassword);
        const TRun run = qvhosttest::runScript(dir.path(), QStringLiteral("menu 企业管理\nidle\nmenu 退出\n"),
                                               {QStringLiteral("--execute-type"), QString::fromLatin1(executeType)});
        expectCleanEnd(run, 3);
        EXPECT_TRUE(run.log.contains(QStringLiteral("未获取标志位，取消ShowInitSubApp_CM业务逻辑的执行。")))
            << "the module did not skip: " << run.log.toStdString();
        EXPECT_TRUE(run.errors.contains(QStringLiteral("qvhost: 未进入企业。\n"))) << run.errors.toStdString();
        EXPECT_TRUE(
            run.output.contains(QStringLiteral("ShowInitSubApp_CM: ExecuteRet=True returncode= (未进入企业。)")))
            << run.output.toStdString();
        EXPECT_FALSE(run.log.contains(QStringLiteral("script line 1: menu"))) << run.log.toStdString();
        EXPECT_FALSE(run.log.contains(kEnteredLine)) << run.log.toStdString();
        EXPECT_FALSE(run.log.contains(QStringLiteral("HOST 当前企业"))) << run.log.toStdString();
    }
}

// SIGINT in the main window ends qvhost as its menu's 退出 does.
TEST(QvHostSignals, SigintInTheMainWindowEndsAsTheMenuDoes)
{
    QTemporaryDir dir;
    prepareDataFolder(dir, oneCompanyEnteredAtOnce);
    TRunningQvHost qvhost(dataOptions(dir), logFile(dir));
    ASSERT_TRUE(qvhost.waitForLog(kEnteredLine)) << qvhost.log().toStdString();
    qvhost.signal(SIGINT);
    const TRun run = qvhost.finish();
    expectCleanEnd(run, 0);
    EXPECT_TRUE(run.log.contains(QStringLiteral("HOST SIGINT: qvhost ends"))) << run.log.toStdString();
}

// Started by nohup (SIGHUP ignored), qvhost outlives its terminal: a SIGHUP that comes while a
// script step waits for a control does not end it; the step's failure does, with status 2.
TEST(QvHostSignals, AnIgnoredSighupStaysIgnored)
{
    QTemporaryDir dir;
    prepareDataFolder(dir, oneCompanyEnteredAtOnce);
    const QStringList options = dataOptions(dir)
        + QStringList{QStringLiteral("--script"),
                      qvhosttest::writeScript(dir.path(), QStringLiteral("click noSuchControl\n"))};
    std::optional<TSighupForStart> sighup(std::in_place, SIG_IGN);
    TRunningQvHost qvhost(options, logFile(dir), {QStringLiteral("QVHOST_STEP_SECONDS=3")});
    sighup.reset();
    ASSERT_TRUE(qvhost.waitForLog(kEnteredLine)) << qvhost.log().toStdString();
    const QString failed = QStringLiteral("script line 1 (click noSuchControl)");
    ASSERT_FALSE(qvhost.log().contains(failed)) << "the step gave up before the signal came";
    qvhost.signal(SIGHUP);
    const TRun run = qvhost.finish();
    expectCleanEnd(run, 2);
    EXPECT_TRUE(run.log.contains(failed)) << run.log.toStdString();
    EXPECT_FALSE(run.log.contains(QStringLiteral("SIGHUP"))) << run.log.toStdString();
}

// Ctrl+C while qvhost waits for a new local password (--local-password set) ends it at once, as
// asked, and sets nothing; the line that comes later is never read.
TEST(QvHostSignals, SigintAtThePasswordPromptSetsNoPassword)
{
    QTemporaryDir dir;
    prepareDataFolder(dir, oneCompanyWithPassword);
    TRunningQvHost qvhost(dataOptions(dir) + QStringList{QStringLiteral("--local-password"), QStringLiteral("set")},
                          logFile(dir));
    ASSERT_TRUE(qvhost.waitForLog(QStringLiteral("qvhost started"))) << qvhost.log().toStdString();
    qvhost.signal(SIGINT);
    const QString ends = QStringLiteral("HOST SIGINT: qvhost ends");
    EXPECT_TRUE(qvhost.waitForLog(ends, 30000)) << "still waiting for the password: " << qvhost.log().toStdString();
    qvhost.writeInput("Qv8#Late-2026\n");
    const TRun run = qvhost.finish();
    expectCleanEnd(run, 0);
    EXPECT_TRUE(run.errors.contains(QStringLiteral("no password was set"))) << run.errors.toStdString();
    EXPECT_FALSE(run.log.contains(QStringLiteral("ShowInitSubApp_CM"))) << run.log.toStdString();

    TFixture fixture(dataFolder(dir));
    const auto officer = THostServices::instance().CZYManager();
    EXPECT_TRUE(officer->IsLoginPasswordEnabled());
    EXPECT_EQ(officer->VerifyPassword(kPassword), 0) << "the password was changed";
}

// Whoever read qvhost's output went away (a pipe closed): its writes fail, and it goes on to end
// as asked instead of being killed mid-work.
TEST(QvHostSignals, AReaderOfItsOutputThatWentAwayDoesNotEndIt)
{
    QTemporaryDir dir;
    prepareDataFolder(dir, oneCompanyEnteredAtOnce);
    const TRun run = qvhosttest::runQvHostWithoutReader(
        dataOptions(dir)
            + QStringList{QStringLiteral("--script"),
                          qvhosttest::writeScript(dir.path(), QStringLiteral("idle\nmenu 退出\n"))},
        logFile(dir));
    expectCleanEnd(run, 0);
    EXPECT_TRUE(run.log.contains(kEnteredLine)) << run.log.toStdString();
    EXPECT_TRUE(run.log.contains(QStringLiteral("script line 2: menu 退出"))) << run.log.toStdString();
}

// A SIGTERM that comes while the module loads, before qvhost listens for it and before the
// start-up: qvhost ends as asked and shows none of the start-up's windows.
TEST(QvHostSignals, SigtermWhileTheModuleLoadsEndsBeforeTheStartUp)
{
    QTemporaryDir dir;
    prepareDataFolder(dir, noFixture);
    const QString probe = QDir(testsupport::binaryDir()).filePath(QStringLiteral("libqvsignalprobe.so"));
    TRunningQvHost qvhost(dataOptions(dir) + QStringList{QStringLiteral("--module"), probe}, logFile(dir));
    const TRun run = qvhost.finish();
    expectCleanEnd(run, 0);
    EXPECT_TRUE(run.log.contains(QStringLiteral("HOST SIGTERM: qvhost ends"))) << run.log.toStdString();
    EXPECT_FALSE(run.errors.contains(QStringLiteral("the start-up ran"))) << run.errors.toStdString();
}

// One qvhost per data folder: a second start is refused while the first runs, and the first's
// records stay untouched; once the first is killed, its lock no longer stands in the way.
TEST(QvHostDataFolderLock, ASecondStartIsRefusedUntilTheFirstIsGone)
{
    QTemporaryDir dir;
    prepareDataFolder(dir, oneCompanyEnteredAtOnce);
    auto first = std::make_unique<TRunningQvHost>(dataOptions(dir), logFile(dir));
    ASSERT_TRUE(first->waitForLog(kEnteredLine)) << first->log().toStdString();

    const TRun second = qvhosttest::runQvHost(
        dataOptions(dir) + QStringList{QStringLiteral("--quit-after"), QStringLiteral("1")}, logFile(dir));
    EXPECT_EQ(second.status, QProcess::NormalExit);
    EXPECT_EQ(second.exitCode, 4) << second.errors.toStdString();
    EXPECT_TRUE(second.errors.contains(QStringLiteral("数据文件夹 %1 上已有 qvhost 在运行（进程 %2），不能再启动一个。")
                                           .arg(dataFolder(dir))
                                           .arg(first->pid())))
        << second.errors.toStdString();
    EXPECT_EQ(second.log.count(QStringLiteral("qvhost started")), 1) << "the second wrote nothing";

    first->signal(SIGKILL);
    const TRun killed = first->finish();
    EXPECT_EQ(killed.status, QProcess::CrashExit);
    first.reset();

    const TRun third = qvhosttest::runQvHost(
        dataOptions(dir) + QStringList{QStringLiteral("--quit-after"), QStringLiteral("1")}, logFile(dir));
    EXPECT_EQ(third.status, QProcess::NormalExit);
    EXPECT_EQ(third.exitCode, 0) << third.errors.toStdString();
    EXPECT_EQ(third.log.count(QStringLiteral("qvhost started")), 2) << third.log.toStdString();
    EXPECT_EQ(third.log.count(kEnteredLine), 2) << third.log.toStdString();
}

// The company view answers no company when the person enters the company already in use again;
// after a password reset made it current, the flow keeps it entered instead of failing.
TEST(QvHostCompanyView, EnteringTheCompanyInUseAgainKeepsItEntered)
{
    QTemporaryDir dir;
    prepareDataFolder(dir, [](TFixture& f) {
        twoCompanies(f);
        f.password();
        f.person(QStringLiteral("张三"), 201, QStringLiteral("110101199001011234"));
    });
    const TRun run = qvhosttest::runScript(dir.path(),
                                           QStringLiteral("click lbl_ResetConventionPassword\n"
                                                          "type edtXM1 张三\n"
                                                          "key edtXM1 Tab\n"
                                                          "key cboZZLX1 Down\n"
                                                          "type edtZZHM1 110101199001011234\n"
                                                          "click btnNext\n"
                                                          "type edtXMM Qv8#Reset-2026\n"
                                                          "type edtQRMM Qv8#Reset-2026\n"
                                                          "click btnNext\n"
                                                          "click btnOk\n"
                                                          "type edtConventionPassword Qv8#Reset-2026\n"
                                                          "key edtConventionPassword Return\n"
                                                          "cell VSTMain 0 8\n"
                                                          "idle\n"
                                                          "menu 退出\n"));
    expectCleanEnd(run, 0);
    EXPECT_TRUE(run.log.contains(QStringLiteral("当前企业【91310000000000001X】已登录。"))) << run.log.toStdString();
    EXPECT_TRUE(run.log.contains(QStringLiteral("HOST company flow: the company in use stays entered")))
        << run.log.toStdString();
    EXPECT_TRUE(run.log.contains(QStringLiteral("HOST company flow: entered 甲企业 (91310000000000001X)")))
        << run.log.toStdString();
    EXPECT_TRUE(run.log.contains(kEnteredLine)) << run.log.toStdString();
}

// --quit-after takes a number of seconds from 0: anything else is a wrong option (status 2, before
// the data folder is touched), not a quit at once.
TEST(QvHostOptions, AQuitAfterThatIsNoNumberOfSecondsIsAWrongOption)
{
    const struct
    {
        const char* value;
        int status;
    } rows[] = {{"abc", 2}, {"", 2}, {"-0.1", 2}, {"nan", 2}, {"inf", 2}, {"0", 0}, {"0.1", 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.value);
        QTemporaryDir dir;
        prepareDataFolder(dir, oneCompanyEnteredAtOnce);
        const TRun run = qvhosttest::runQvHost(
            dataOptions(dir) + QStringList{QStringLiteral("--quit-after"), QString::fromLatin1(row.value)},
            logFile(dir));
        EXPECT_EQ(run.status, QProcess::NormalExit);
        EXPECT_EQ(run.exitCode, row.status) << run.errors.toStdString();
        if (row.status == 2) {
            EXPECT_TRUE(run.errors.contains(QStringLiteral("qvhost: --quit-after takes a number of seconds")))
                << run.errors.toStdString();
            EXPECT_FALSE(run.log.contains(QStringLiteral("qvhost started"))) << run.log.toStdString();
        } else {
            expectCleanEnd(run, 0);
            EXPECT_TRUE(
                run.log.contains(QStringLiteral("HOST quit after %1 seconds").arg(QString::fromLatin1(row.value))))
                << run.log.toStdString();
        }
    }
}

// A --service-url that is no service address is a wrong option: status 2, and the data folder is
// not even made.
TEST(QvHostOptions, AServiceUrlThatIsNoServiceAddressIsAWrongOption)
{
    for (const char* url : {"ftp://127.0.0.1/", "http://127.0.0.1:1/?a=1", "nowhere"}) {
        SCOPED_TRACE(url);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const TRun run = qvhosttest::runQvHost(
            dataOptions(dir) + QStringList{QStringLiteral("--service-url"), QString::fromLatin1(url)}, logFile(dir));
        EXPECT_EQ(run.status, QProcess::NormalExit);
        EXPECT_EQ(run.exitCode, 2) << run.errors.toStdString();
        EXPECT_TRUE(run.errors.contains(QStringLiteral("--service-url takes"))) << run.errors.toStdString();
        EXPECT_FALSE(QFileInfo::exists(dataFolder(dir)));
    }
}

// A start that fails once the log has its first line still ends it with its status.
TEST(QvHostExitStatus, AStartThatFailsEndsTheLogWithItsStatus)
{
    const QString binaries = testsupport::binaryDir();
    const struct
    {
        const char* name;
        QStringList options;
        int status;
        const char* says;
    } rows[] = {
        {"WrongLoginMode",
         {QStringLiteral("--login-mode"), QStringLiteral("7")},
         2,
         "--login-mode takes 0, 1, 2 or none"},
        {"WrongCertificateKey", {QStringLiteral("--ca-key"), QStringLiteral("maybe")}, 2, "--ca-key takes present"},
        {"NoModule",
         {QStringLiteral("--module"), QDir(binaries).filePath(QStringLiteral("libqvnosuchmodule.so"))},
         1,
         "cannot load the module"},
        {"ModuleWithoutItsExports",
         {QStringLiteral("--module"), QDir(binaries).filePath(QStringLiteral("libqvplatform.so"))},
         1,
         "the module lacks its framework exports"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QTemporaryDir dir;
        prepareDataFolder(dir, oneCompanyEnteredAtOnce);
        const TRun run = qvhosttest::runQvHost(dataOptions(dir) + row.options, logFile(dir));
        EXPECT_EQ(run.status, QProcess::NormalExit);
        EXPECT_EQ(run.exitCode, row.status) << run.errors.toStdString();
        EXPECT_TRUE(run.errors.contains(QString::fromLatin1(row.says))) << run.errors.toStdString();
        EXPECT_TRUE(run.log.contains(QStringLiteral("qvhost started"))) << run.log.toStdString();
        EXPECT_EQ(lastLogLine(run.log),
                  QStringLiteral("HOST qvhost ended with status %1").arg(row.status).toStdString())
            << run.log.toStdString();
    }
}

TEST(QvHostHelp, NamesTheExitStatusesAndTheSignals)
{
    QProcess help;
    help.start(QDir(testsupport::binaryDir()).filePath(QStringLiteral("qvhost")), {QStringLiteral("--help")});
    ASSERT_TRUE(help.waitForFinished(30000));
    const QString usage = QString::fromLocal8Bit(help.readAllStandardOutput()).simplified();
    for (const char16_t* text :
         {u"Exit status: 0 when it ends as asked (its menu's 退出, --quit-after, SIGTERM, SIGINT or SIGHUP",
          u"1 when it cannot start", u"2 for a wrong option or script, or a script step that cannot run",
          u"3 when the start-up enters no company (no main window, the reason on standard error)",
          u"4 when another qvhost runs on the data folder"})
        EXPECT_TRUE(usage.contains(QString::fromUtf16(text))) << QString::fromUtf16(text).toStdString() << "\n"
                                                              << usage.toStdString();
}
