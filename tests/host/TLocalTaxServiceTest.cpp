#include "tests/host/HostSession.h"

#include "host/qvhost/TLocalTaxService.h"
#include "host/services/config/TAppEnvironment.h"
#include "host/services/files/TCommonFunctions.h"
#include "host/services/files/THostKey.h"
#include "host/services/network/TDownloadService.h"
#include "host/services/store/TPlatformManager.h"
#include "taxsim/TTaxSimServer.h"

#include "platform/Gbk.h"
#include "tests/common/TestSupport.h"

#include "shell/intf/f_PlatformIntf.h"

#include <QCommandLineParser>
#include <QProcess>
#include <QRegularExpression>

namespace {

class TLocalTaxServiceTest : public HostSession
{
protected:
    void TearDown() override
    {
        service.Stop();
        HostSession::TearDown();
    }

    bool start(const QStringList& args, QString& error)
    {
        QCommandLineParser parser;
        service.AddOptions(parser);
        if (!parser.parse(QStringList{QStringLiteral("qvhost")} + args)) {
            error = parser.errorText();
            return false;
        }
        return service.Start(parser, *access, error);
    }

    std::shared_ptr<IServiceAddressEntry> address()
    {
        auto a = Supports<IServiceAddress>(
            access->GetPlatformManager()->GetServiceAddress(QStringLiteral("GRSDSFSJSCOMMUNICATION"), QString()));
        return a ? a->GetEntry() : nullptr;
    }

    TLocalTaxService service;
};

TEST_F(TLocalTaxServiceTest, WithoutAnAddressTheLoopbackServiceAnswersDownloads)
{
    QString error;
    ASSERT_TRUE(start({}, error)) << error.toStdString();
    ASSERT_NE(service.Server(), nullptr);
    const auto entry = address();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->GetHost(), QStringLiteral("http://127.0.0.1"));
    EXPECT_EQ(entry->GetPort(), service.Server()->Port());
    EXPECT_EQ(service.Url(), QStringLiteral("http://127.0.0.1:%1").arg(entry->GetPort()));
    EXPECT_FALSE(access->PlatformManager()->HasConfiguredServiceAddress()) << "nothing of it is stored";
    EXPECT_EQ(QFileInfo(TLocalTaxService::DataFolderIn(dir.path())).permissions() & 0x0077, 0);

    // A download of the company base data, as the module asks for it, comes from the service.
    const QString request = access->AppEnvironment()->GetWorkDir() + QStringLiteral("6002_91110105MA00B7N85B_x.xml");
    {
        QFile f(request);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(gbk::fromUnicode(QStringLiteral(
            "<?xml version=\"1.0\" encoding=\"GBK\" ?><DZSBB><QQKJYWRXX><BTXX KJYWRBM=\"91110105MA00B7N85B\" "
            "KJYWRMC=\"\" SWDJZH=\"91110105MA00B7N85B\" FFYF=\"202612\" QQRQ=\"\" WJLX=\"25\" FILEVERSION=\"3.1.0\" "
            "/></QQKJYWRXX></DZSBB>")));
    }
    auto downloads = access->GetDownloadService();
    auto task = downloads->NewTask(QStringLiteral("6002"));
    task->GetParams()->SetNsrsbh(QStringLiteral("91110105MA00B7N85B"));
    auto entryOfTask = task->GetResult()->GetRequestEntry();
    entryOfTask->SetArchiveName(QStringLiteral("6002_91110105MA00B7N85B_x.zip"));
    entryOfTask->SetRequestPath(request);
    task->GetResult()->SetRequestEntry(entryOfTask);
    ASSERT_EQ(downloads->Execute(task), 0) << downloads->GetLastError()->GetMessage().toStdString();
    ASSERT_EQ(task->GetFiles()->Count(), 1);
    const QString delivered = task->GetFiles()->GetItem(0)->GetPath();
    EXPECT_EQ(QFileInfo(delivered).fileName(), QStringLiteral("qyjbxx.zip"));
    TCommonFunctions common;
    const QString work = access->AppEnvironment()->GetWorkDir();
    ASSERT_TRUE(common.DecryptFile(delivered, work + QStringLiteral("x.dat"), 0, access->GetCryptKey()));
    QString files;
    ASSERT_TRUE(common.UnzipFile(work + QStringLiteral("x.dat"), work + QStringLiteral("x/"), files));
    QFile jbxx(work + QStringLiteral("x/jbxx.xml"));
    ASSERT_TRUE(jbxx.open(QIODevice::ReadOnly));
    EXPECT_TRUE(jbxx.readAll().contains("SWDJZH=\"91110105MA00B7N85B\" DJXH=\"10111050000000000003\""));
    const auto requests = service.Server()->Requests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].period, QStringLiteral("202612"));

    // Told to fail, the download reports the service's reason.
    service.Server()->SetFailure(TTaxSimFailure::Code9999);
    EXPECT_NE(downloads->Execute(task), 0);
    EXPECT_TRUE(downloads->GetLastError()->GetMessage().contains(QStringLiteral("局端系统维护中")))
        << downloads->GetLastError()->GetMessage().toStdString();
}

TEST_F(TLocalTaxServiceTest, ServiceUrlIsKeptInTheConfiguration)
{
    struct Case
    {
        const char* url;
        bool accepted;
        const char* host;
        int port;
        const char* path;
        bool loopback; // the in-process service runs
    };
    const Case cases[] = {
        {"http://127.0.0.1:8080/sbzx/ws", true, "http://127.0.0.1", 8080, "sbzx/ws", false},
        {"HTTPS://tax.example.cn", true, "https://tax.example.cn", 443, "", false},
        {"http://10.0.0.5", true, "http://10.0.0.5", 80, "", false},
        {"local", true, "", 0, "", true},
        {"ftp://tax.example.cn", false, "", 0, "", false},
        {"http://", false, "", 0, "", false},
        {"http://h:1/p?x=1", false, "", 0, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        Restart();
        QString error;
        EXPECT_EQ(start({QStringLiteral("--service-url"), QString::fromLatin1(c.url)}, error), c.accepted);
        EXPECT_EQ(error.isEmpty(), c.accepted) << error.toStdString();
        EXPECT_EQ(service.Server() != nullptr, c.loopback);
        if (c.accepted && !c.loopback) {
            auto platform = access->PlatformManager();
            EXPECT_EQ(platform->Value(QStringLiteral("ServiceHost")).toString(), QLatin1String(c.host));
            EXPECT_EQ(platform->Value(QStringLiteral("ServicePort")).toInt(), c.port);
            EXPECT_EQ(platform->Value(QStringLiteral("ServicePath")).toString(), QLatin1String(c.path));
            EXPECT_EQ(address()->GetPort(), c.port);
        }
        service.Stop();
    }
}

TEST_F(TLocalTaxServiceTest, QvhostSaysHowToPointItElsewhereAndStartsItsOwnService)
{
    const QString qvhost = QDir(testsupport::binaryDir()).filePath(QStringLiteral("qvhost"));
    QProcess help;
    help.start(qvhost, {QStringLiteral("--help")});
    ASSERT_TRUE(help.waitForFinished(30000));
    const QString text = QString::fromUtf8(help.readAllStandardOutput());
    EXPECT_TRUE(text.contains(QStringLiteral("--service-url <url>"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("qvtaxsim --key-file"))) << text.toStdString();

    QProcess run;
    run.start(qvhost,
              {QStringLiteral("--data"), dir.filePath(QStringLiteral("run")), QStringLiteral("--quit-after"),
               QStringLiteral("0")});
    ASSERT_TRUE(run.waitForFinished(60000));
    EXPECT_EQ(run.exitCode(), 0);
    const QString log = QString::fromUtf8(run.readAllStandardError());
    EXPECT_TRUE(log.contains(QRegularExpression(QStringLiteral("tax-authority service \\(taxsim\\) on "
                                                               "http://127\\.0\\.0\\.1:\\d+"))))
        << log.toStdString();
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("run/taxsim/taxsim.ini"))));
}

} // namespace
