// qvhost as a process on an external call ("1") with no host company manager: the module's own
// road asks the loopback tax-authority service qvhost starts.
#include "host/services/TGlobalAccess.h"
#include "host/services/THostServices.h"
#include "host/services/store/TDBAccess.h"
#include "host/services/store/TKPRXCompanyManager.h"
#include "host/services/store/TPlatformManager.h"

#include "shell/intf/ExchangeLimits.h"
#include "taxsim/TTaxSimArchive.h"
#include "taxsim/TTaxSimReplies.h"
#include "tests/common/TestSupport.h"
#include "tests/host/QvHostRun.h"
#include "tests/taxsim/FakeTaxService.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct TCompany
{
    QString nsrsbh;
    QString name;
    QString djxh;
};

// The data folder as earlier runs left it: the region and the local companies.
void prepare(const QString& dataFolder, const QString& region, const QList<TCompany>& companies)
{
    auto& host = THostServices::instance();
    host.Reset();
    host.Configure(dataFolder);
    auto access = host.GlobalAccess();
    EXPECT_TRUE(access->PlatformManager()->SetValue(QStringLiteral("RegionCode"), region));
    for (const TCompany& c : companies) {
        QString message;
        EXPECT_TRUE(host.KPRXCompanyManager()->Register(c.nsrsbh, c.name, QString(), 1, message))
            << message.toStdString();
        access->DBAccess()->connection()->withDatabase([&](QSqlDatabase& db) {
            QSqlQuery q(db);
            q.prepare(QStringLiteral("update KJYWRXXB set DJXH = ? where KJYWRBM = ?"));
            q.addBindValue(c.djxh);
            q.addBindValue(c.nsrsbh);
            EXPECT_TRUE(q.exec());
            return true;
        });
    }
    access.reset();
    host.Reset();
}

// KJYWRBM of every company row, in the order of their ids.
QStringList companyNumbers(const QString& dataFolder)
{
    auto& host = THostServices::instance();
    host.Reset();
    host.Configure(dataFolder);
    QStringList numbers;
    host.GlobalAccess()->DBAccess()->connection()->withDatabase([&](QSqlDatabase& db) {
        QSqlQuery q(db);
        q.exec(QStringLiteral("select KJYWRBM from KJYWRXXB order by KJYWRID"));
        while (q.next())
            numbers << q.value(0).toString();
        return true;
    });
    host.Reset();
    return numbers;
}

using qvhosttest::TRun;

TRun runQvHost(const QString& dataFolder, const QStringList& options)
{
    return qvhosttest::runQvHost(QStringList{QStringLiteral("--data"), dataFolder, QStringLiteral("--call-mode"),
                                             QStringLiteral("1"), QStringLiteral("--no-company-manager"),
                                             QStringLiteral("--quit-after"), QStringLiteral("0")}
                                     + options,
                                 QDir(dataFolder).filePath(QStringLiteral("qvhost.log")));
}

// The host line the start-up's end leaves in the log.
bool entered(const TRun& Run, const QString& Name, const QString& Nsrsbh)
{
    return Run.log.contains(QStringLiteral("HOST 当前企业：%1（%2）\n").arg(Name, Nsrsbh));
}

const QString XINGHE = QStringLiteral("北京星河数据科技有限公司");
const QString XINGHE_ID = QStringLiteral("91110108MA01C6QX2H");
const QString CHAOYANG = QStringLiteral("北京朝阳商贸有限公司");
const QString CHAOYANG_OLD = QStringLiteral("110105600123456");
const QString CHAOYANG_NEW = QStringLiteral("91110105MA00B7N85B");

TEST(QvHostExchange, BeijingTicketOnTheCommandLineEntersItsCompany)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString data = dir.filePath(QStringLiteral("qvhost"));
    prepare(data, QStringLiteral("11"),
            {{CHAOYANG_NEW, CHAOYANG, QStringLiteral("10111050000000000003")},
             {XINGHE_ID, XINGHE, QStringLiteral("10111100000000000001")}});
    const TRun run = runQvHost(data, {QStringLiteral("--ticket"), QStringLiteral("BJ-TICKET-0001")});
    EXPECT_EQ(run.exitCode, 0) << (run.output + run.errors).toStdString();
    EXPECT_TRUE(entered(run, XINGHE, XINGHE_ID)) << run.log.toStdString();
    EXPECT_FALSE(run.log.contains(QLatin1String("BJ-TICKET-0001"))) << "the ticket is never logged in full";
    EXPECT_EQ(companyNumbers(data), (QStringList{CHAOYANG_NEW, XINGHE_ID}));
}

TEST(QvHostExchange, TaxpayerIdKnownUnderANewNumberReKeysTheLocalCompanyAndEntersIt)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString data = dir.filePath(QStringLiteral("qvhost"));
    prepare(data, QStringLiteral("11"),
            {{CHAOYANG_OLD, CHAOYANG, QStringLiteral("10111050000000000003")},
             {XINGHE_ID, XINGHE, QStringLiteral("10111100000000000001")}});
    const TRun run = runQvHost(data, {QStringLiteral("--nsrsbh"), CHAOYANG_NEW});
    EXPECT_EQ(run.exitCode, 0) << (run.output + run.errors).toStdString();
    EXPECT_TRUE(entered(run, CHAOYANG, CHAOYANG_NEW)) << run.log.toStdString();
    EXPECT_EQ(companyNumbers(data), (QStringList{CHAOYANG_NEW, XINGHE_ID}));
}

// A Beijing ticket answered by a service that misbehaves: qvhost shows the one message, keeps its
// data folder within the exchange's limits and, with no company entered, ends with status 3.
struct THostileCase
{
    const char* name;
    taxsimtest::TFakeTaxService::TReply (*reply)();
    QString message;
};

class QvHostHostileReply : public ::testing::TestWithParam<THostileCase>
{
};

TEST_P(QvHostHostileReply, ShowsOneMessageAndKeepsTheDataFolderSmall)
{
    const THostileCase& c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    prepare(QDir(dir.path()).filePath(QStringLiteral("data")), QStringLiteral("11"),
            {{XINGHE_ID, XINGHE, QStringLiteral("10111100000000000001")}});
    taxsimtest::TFakeTaxService service;
    service.SetReply(c.reply());
    const TRun run = qvhosttest::runScript(
        dir.path(), QStringLiteral("box ok %1\n").arg(c.message),
        {QStringLiteral("--service-url"), service.Url(), QStringLiteral("--call-mode"), QStringLiteral("1"),
         QStringLiteral("--no-company-manager"), QStringLiteral("--ticket"), QStringLiteral("BJ-TICKET-0001")});
    EXPECT_EQ(run.exitCode, 3) << (run.output + run.errors).toStdString();
    EXPECT_EQ(service.Posts(), 1);
    EXPECT_FALSE(entered(run, XINGHE, XINGHE_ID));
    QDirIterator files(dir.path() + QStringLiteral("/data"), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QFileInfo file(files.next());
        EXPECT_FALSE(file.fileName().compare(QLatin1String("sb_head.xml"), Qt::CaseInsensitive) == 0
                     && c.message == QLatin1String("系统异常，解压缩失败！"))
            << "unpacked from a refused archive: " << file.filePath().toStdString();
        EXPECT_LE(file.size(), exchangelimits::MAX_DOCUMENT_BYTES) << file.filePath().toStdString();
    }
}

const THostileCase hostileCases[] = {
    {"AnArchiveThatInflatesBeyondTheLimit",
     [] {
         return taxsimtest::TFakeTaxService::TReply{
             "6058", "application/octet-stream",
             TTaxSimArchive::Pack({{QStringLiteral("sb_head.xml"),
                                    QByteArray(static_cast<qsizetype>(exchangelimits::MAX_DOCUMENT_BYTES + 1), '\0')}}),
             0};
     },
     QStringLiteral("系统异常，解压缩失败！")},
    {"ARefusalOfAHundredThousandCharacters",
     [] {
         return taxsimtest::TFakeTaxService::TReply{
             "6058", "application/octet-stream",
             TTaxSimArchive::Pack({{QStringLiteral("sb_head.xml"),
                                    TTaxSimReplies::BeijingReply(QStringLiteral("1001"), QString(100000, u'错'), {})}}),
             0};
     },
     QString(exchangelimits::MAX_SHOWN_CHARS, u'错') + QStringLiteral("……")},
    {"ABundleSentAsAWebPage",
     [] {
         return taxsimtest::TFakeTaxService::TReply{
             "6058", "text/html",
             TTaxSimArchive::Pack({{QStringLiteral("sb_head.xml"),
                                    TTaxSimReplies::BeijingReply(QStringLiteral("7000"), QString(), XINGHE_ID)}}),
             0};
     },
     QStringLiteral("局端反馈信息错误！")},
};
INSTANTIATE_TEST_SUITE_P(QvHost, QvHostHostileReply, ::testing::ValuesIn(hostileCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(QvHostExchange, AnOutsideIdOfAnotherFormIsNeitherRegisteredNorEntered)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The message box must come with this text, or the script step fails (status 2).
    const TRun run = qvhosttest::runScript(
        dir.path(),
        QStringLiteral(
            "box ok 外部程序传入的纳税人识别号格式不正确（只能由数字或字母组成，且不超过20位），未进入企业。\n"
            "idle\n"
            "menu 退出\n"),
        {QStringLiteral("--call-mode"), QStringLiteral("1"), QStringLiteral("--no-company-manager"),
         QStringLiteral("--nsrsbh"), QStringLiteral("../../evil")});
    EXPECT_EQ(run.status, QProcess::NormalExit) << run.errors.toStdString();
    // 0 through the menu, or 3 where a start-up that entered nothing ends qvhost by itself.
    EXPECT_TRUE(run.exitCode == 0 || run.exitCode == 3) << run.exitCode << run.errors.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("ShowInitSubApp_CM: ExecuteRet=False"))) << run.output.toStdString();
    EXPECT_TRUE(run.log.contains(QStringLiteral("外部传入的NSRSBH格式不正确，不予使用（10个字符）。")))
        << run.log.toStdString();
    EXPECT_FALSE(run.log.contains(QStringLiteral("当前企业：../../evil")));
    EXPECT_FALSE(run.log.contains(QStringLiteral("RegisterThirdPartCompany")));
    EXPECT_TRUE(companyNumbers(QDir(dir.path()).filePath(QStringLiteral("data"))).isEmpty()) << "no company row";
    QDirIterator files(dir.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                       QDirIterator::Subdirectories);
    while (files.hasNext())
        EXPECT_FALSE(files.next().contains(QLatin1String("evil"))) << files.filePath().toStdString();
}

} // namespace
