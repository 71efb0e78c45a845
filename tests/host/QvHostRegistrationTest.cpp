// qvhost as a process: a registration wizard killed after its first step is finished at the next
// start before its company is entered.
#include "host/services/TGlobalAccess.h"
#include "host/services/THostServices.h"
#include "host/services/store/TCZYManager.h"
#include "host/services/store/TDBAccess.h"
#include "host/services/store/TKjywrInfoManager.h"

#include "shell/intf/HostIntf.h"
#include "tests/common/TestSupport.h"
#include "tests/host/QvHostRun.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

namespace {

using qvhosttest::TRun;

const QString Id = QStringLiteral("110105600037341");

// What the data folder holds after a run: the taxpayer ids of the company rows, and whether the
// registration of the company of Id is open.
struct TStored
{
    QStringList nsrsbhs;
    qint32 open = -1;
    QString officer;
};

TStored stored(const QString& dataFolder)
{
    auto& host = THostServices::instance();
    host.Reset();
    host.Configure(dataFolder);
    TStored s;
    host.GlobalAccess()->DBAccess()->connection()->withDatabase([&](QSqlDatabase& db) {
        QSqlQuery q(db);
        q.exec(QStringLiteral("select KJYWRBM from KJYWRXXB order by KJYWRID"));
        while (q.next())
            s.nsrsbhs << q.value(0).toString();
        return true;
    });
    std::shared_ptr<IKjywrInfos> list;
    if (host.KjywrInfoManager()->LoadKjywrInfos(list, Id, 0) == 0 && list && list->Count() == 1)
        s.open = host.KjywrInfoManager()->GetRegistrationOpen(list->GetItem(0));
    s.officer = host.CZYManager()->GetOfficerName();
    host.Reset();
    return s;
}

// The log lines of the last run only: the log file keeps every start's.
QString lastRunLog(const TRun& run)
{
    const auto start = run.log.lastIndexOf(QStringLiteral("HOST qvhost started"));
    return start < 0 ? run.log : run.log.mid(start);
}

// qvhost playing steps on folder/data, killed with SIGKILL once its log holds marker; false when
// the marker never came.
bool runUntilKilled(const QString& folder, const QString& steps, const QString& marker)
{
    const QString scriptFile = QDir(folder).filePath(QStringLiteral("killed.txt"));
    QFile f(scriptFile);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(steps.toUtf8()) < 0)
        return false;
    f.close();
    const QString data = QDir(folder).filePath(QStringLiteral("data"));
    QProcess qvhost;
    qvhost.start(QDir(testsupport::binaryDir()).filePath(QStringLiteral("qvhost")),
                 {QStringLiteral("--data"), data, QStringLiteral("--script"), scriptFile});
    bool seen = false;
    const QDeadlineTimer deadline(60000);
    while (!seen && !deadline.hasExpired() && qvhost.state() != QProcess::NotRunning) {
        QFile log(QDir(data).filePath(QStringLiteral("qvhost.log")));
        seen = log.open(QIODevice::ReadOnly) && QString::fromUtf8(log.readAll()).contains(marker);
        if (!seen)
            qvhost.waitForFinished(20);
    }
    // Unix: SIGKILL, nothing of the process runs after it.
    qvhost.kill();
    qvhost.waitForFinished(30000);
    return seen && qvhost.exitStatus() == QProcess::CrashExit;
}

bool copyFolder(const QString& from, const QString& to)
{
    if (!QDir().mkpath(to))
        return false;
    QDirIterator it(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = QDir(to).filePath(QDir(from).relativeFilePath(file));
        if (!QDir().mkpath(QFileInfo(target).path()) || !QFile::copy(file, target))
            return false;
    }
    return true;
}

} // namespace

TEST(QvHostRegistration, AWizardKilledAfterItsFirstStepIsFinishedAtTheNextStartBeforeItsCompanyIsEntered)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString data = QDir(dir.path()).filePath(QStringLiteral("data"));
    // The first step registers the company, the second is saved; the wait for a box that never
    // comes holds qvhost in the third step until it is killed.
    ASSERT_TRUE(runUntilKilled(dir.path(),
                               QStringLiteral("type edtNSRSBH %1\n"
                                              "type edtQRNSRSBH %1\n"
                                              "click btnNext\n"
                                              "click btnNext\n"
                                              "box ok 不会出现的提示\n")
                                   .arg(Id),
                               QStringLiteral("LEAVE TframeTaxInfo.SaveInfo")));
    TStored after = stored(data);
    EXPECT_EQ(after.nsrsbhs, QStringList{Id});
    EXPECT_EQ(after.open, 1) << "the registration did not finish";
    EXPECT_TRUE(after.officer.isEmpty());

    // The module's own road, on a copy of the folder, goes through the same steps.
    QTemporaryDir ownRoad;
    ASSERT_TRUE(ownRoad.isValid());
    ASSERT_TRUE(copyFolder(data, QDir(ownRoad.path()).filePath(QStringLiteral("data"))));

    // The next start goes on with the wizard's second step; a run that ends there does not enter
    // the company.
    const TRun ended = qvhosttest::runScript(dir.path(),
                                             QStringLiteral("cell VSTMain 0 8\n"
                                                            "click btnNext\n"
                                                            "click noSuchControl\n"));
    EXPECT_EQ(ended.status, QProcess::NormalExit) << ended.errors.toStdString();
    EXPECT_EQ(ended.exitCode, 2) << ended.errors.toStdString();
    const QString endedLog = lastRunLog(ended);
    EXPECT_TRUE(endedLog.contains(QStringLiteral("company flow: the registration of %1 did not finish").arg(Id)))
        << endedLog.toStdString();
    EXPECT_FALSE(endedLog.contains(QStringLiteral("company flow: entered"))) << endedLog.toStdString();
    EXPECT_FALSE(endedLog.contains(QStringLiteral("当前企业：%1").arg(Id))) << endedLog.toStdString();
    EXPECT_TRUE(ended.output.contains(QStringLiteral("ShowInitSubApp_CM: ExecuteRet=False")))
        << ended.output.toStdString();
    EXPECT_EQ(stored(data).open, 1);

    // Walked to the end (the officer's step right after the tax data), the company is entered.
    const QString rest = QStringLiteral("click btnNext\n"
                                        "type edt_XM 张三\n"
                                        "type edt_SJ 13800138000\n"
                                        "click btnNext\n"
                                        "# no log-in password, the backup as offered\n"
                                        "click btnNext\n"
                                        "click btnNext\n"
                                        "idle\n"
                                        "menu 退出\n");
    const TRun finished = qvhosttest::runScript(dir.path(), QStringLiteral("cell VSTMain 0 8\n") + rest);
    ASSERT_EQ(finished.exitCode, 0) << finished.errors.toStdString() << lastRunLog(finished).toStdString();
    const QString finishedLog = lastRunLog(finished);
    EXPECT_TRUE(finished.output.contains(QStringLiteral("ShowInitSubApp_CM: ExecuteRet=True")))
        << finished.output.toStdString();
    EXPECT_TRUE(finishedLog.contains(QStringLiteral("company flow: entered %1 (%1)").arg(Id)))
        << finishedLog.toStdString();
    after = stored(data);
    EXPECT_EQ(after.nsrsbhs, QStringList{Id}) << "no second registration";
    EXPECT_EQ(after.open, 0);
    EXPECT_EQ(after.officer, QStringLiteral("张三"));

    const TRun own = qvhosttest::runScript(ownRoad.path(), rest, {QStringLiteral("--no-company-manager")});
    ASSERT_EQ(own.exitCode, 0) << own.errors.toStdString() << lastRunLog(own).toStdString();
    EXPECT_TRUE(own.output.contains(QStringLiteral("ShowInitSubApp_CM: ExecuteRet=True"))) << own.output.toStdString();
    EXPECT_TRUE(
        lastRunLog(own).contains(QStringLiteral("TCompanyMgr.FinishRegistration 企业%1的注册尚未完成").arg(Id)));
    after = stored(QDir(ownRoad.path()).filePath(QStringLiteral("data")));
    EXPECT_EQ(after.open, 0);
    EXPECT_EQ(after.officer, QStringLiteral("张三"));
}

namespace {

// Whether the store holds the registration of the company of nsrsbh open (1), finished (0), or
// cannot tell (-1).
qint32 registrationOpen(const QString& dataFolder, const QString& nsrsbh)
{
    auto& host = THostServices::instance();
    host.Reset();
    host.Configure(dataFolder);
    qint32 open = -1;
    std::shared_ptr<IKjywrInfos> list;
    if (host.KjywrInfoManager()->LoadKjywrInfos(list, nsrsbh, 0) == 0 && list && list->Count() == 1)
        open = host.KjywrInfoManager()->GetRegistrationOpen(list->GetItem(0));
    host.Reset();
    return open;
}

} // namespace

struct TViewRoadCase
{
    const char* name;
    const char* choose; // the steps that choose the half-registered company in the menu's company view
    const char* leave; // the steps that leave the view afterwards
};

void PrintTo(const TViewRoadCase& c, std::ostream* os)
{
    *os << c.name;
}

class QvHostCompanyViewRegistration : public ::testing::TestWithParam<TViewRoadCase>
{
};

// Once a finished company was entered at the start, the company view of the menu (企业管理) is no
// way into a company whose registration did not finish: entering it there runs the wizard's
// remaining steps first.
TEST_P(QvHostCompanyViewRegistration, FinishesAHalfRegisteredCompanyBeforeItIsEntered)
{
    const TViewRoadCase& c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString data = QDir(dir.path()).filePath(QStringLiteral("data"));
    const QList<qint32> ids =
        qvhosttest::seedCompanies(dir.path(), {QStringLiteral("甲公司"), QStringLiteral("乙公司")});
    ASSERT_EQ(ids.size(), 2);
    const QString finished = QStringLiteral("91110000MA0000001X");
    const QString half = QStringLiteral("91110000MA0000002X");
    {
        auto& host = THostServices::instance();
        host.Reset();
        host.Configure(data);
        std::shared_ptr<IKjywrInfos> list;
        ASSERT_EQ(host.KjywrInfoManager()->LoadKjywrInfos(list, half, 0), 0);
        ASSERT_EQ(list->Count(), 1);
        ASSERT_EQ(host.KjywrInfoManager()->SetRegistrationOpen(list->GetItem(0), true), 0);
        host.Reset();
    }
    ASSERT_EQ(registrationOpen(data, half), 1);
    ASSERT_EQ(registrationOpen(data, finished), 0);

    // The start enters the finished company from the company view; the menu's company view then
    // chooses the other, and the wizard goes on with it from the tax data.
    const TRun run = qvhosttest::runScript(dir.path(),
                                           QStringLiteral("cell VSTMain 0 8\n"
                                                          "idle\n"
                                                          "menu 企业管理\n")
                                               + QString::fromUtf8(c.choose)
                                               + QStringLiteral("click btnNext\n"
                                                                "type edt_XM 李四\n"
                                                                "type edt_SJ 13900139000\n"
                                                                "click btnNext\n"
                                                                "# no log-in password, the backup as offered\n"
                                                                "click btnNext\n"
                                                                "click btnNext\n")
                                               + QString::fromUtf8(c.leave)
                                               + QStringLiteral("idle\n"
                                                                "menu 退出\n"));
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString() << lastRunLog(run).toStdString();
    const QString log = lastRunLog(run);
    const qsizetype enteredFirst = log.indexOf(QStringLiteral("当前企业：甲公司（%1）").arg(finished));
    const qsizetype resumed = log.indexOf(QStringLiteral("企业%1的注册尚未完成").arg(half));
    const qsizetype enteredHalf = log.indexOf(QStringLiteral("当前企业：乙公司（%1）").arg(half));
    EXPECT_GE(enteredFirst, 0) << log.toStdString();
    EXPECT_GT(resumed, enteredFirst) << "the wizard goes on once the menu chose the company\n" << log.toStdString();
    EXPECT_GT(enteredHalf, resumed) << "entered only after its remaining steps\n" << log.toStdString();
    EXPECT_EQ(registrationOpen(data, half), 0);
    EXPECT_EQ(stored(data).officer, QStringLiteral("李四")) << "the officer's step was saved";
}

const TViewRoadCase viewRoadCases[] = {
    {"EnterImage", "cell VSTMain 1 8\n", ""},
    // Enter switches at once and leaves the view open.
    {"EnterKey", "cell VSTMain 1 2\nkey VSTMain Return\n", "click sbtn_Close\n"},
};
INSTANTIATE_TEST_SUITE_P(QvHostRegistration, QvHostCompanyViewRegistration, ::testing::ValuesIn(viewRoadCases),
                         [](const ::testing::TestParamInfo<TViewRoadCase>& info) {
                             return std::string(info.param.name);
                         });
