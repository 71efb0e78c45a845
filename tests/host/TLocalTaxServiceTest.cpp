/*
 * Tests the tax service that the host runs for itself on the loopback address unless it is pointed
 * elsewhere. Starting that service opens a port and announces its address; taxsim behind it starts
 * with the first request, whether a download by the host or a page fetched over HTTP. The tests
 * therefore look at the instance before and after a request, at a start that fails and is then
 * mended, at addresses given by option, and at the qvhost program itself. The service is started
 * on a session and stopped before that session is replaced or torn down.
 */
#include "tests/host/HostSession.h"

#include "host/qvhost/TLocalTaxService.h"
#include "host/qvhost/TaxSimLibrary.h"
#include "host/services/config/TAppEnvironment.h"
#include "host/services/files/TCommonFunctions.h"
#include "host/services/files/THostKey.h"
#include "host/services/network/TDownloadService.h"
#include "host/services/store/TPlatformManager.h"
#include "taxsim/TTaxSimServer.h"

#include "platform/Gbk.h"
#include "tests/common/TestSupport.h"
#include "tests/host/QvHostRun.h"

#include "shell/intf/f_PlatformIntf.h"

#include <QCommandLineParser>
#include <QProcess>
#include <QRegularExpression>

#include <csignal>
#include <functional>

namespace {

class TLocalTaxServiceTest : public HostSession
{
protected:
    // Start() was given the session's access object, so the service goes down before the base
    // class does its part. Some tests have already stopped it or had their start refused, so
    // Stop() must also cope with a service that is not running.
    void TearDown() override
    {
        service.Stop();
        HostSession::TearDown();
    }

    // Takes the way of a real command line. parse() reports a bad option through errorText(),
    // where process() would end the test program. It takes the first entry for the program's name,
    // hence qvhost in front.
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

    // A download of the company base data, as the module asks for it.
    std::shared_ptr<IDownloadTask> baseDataTask()
    {
        const QString request =
            access->AppEnvironment()->GetWorkDir() + QStringLiteral("6002_91110105MA00B7N85B_x.xml");
        QFile f(request);
        if (!f.open(QIODevice::WriteOnly))
            return nullptr;
        // The bytes must be GBK because the XML declaration says so. FFYF, here 202612, comes back
        // later as the period of the request that taxsim has listed.
        f.write(gbk::fromUnicode(QStringLiteral(
            "<?xml version=\"1.0\" encoding=\"GBK\" ?><DZSBB><QQKJYWRXX><BTXX KJYWRBM=\"91110105MA00B7N85B\" "
            "KJYWRMC=\"\" SWDJZH=\"91110105MA00B7N85B\" FFYF=\"202612\" QQRQ=\"\" WJLX=\"25\" FILEVERSION=\"3.1.0\" "
            "/></QQKJYWRXX></DZSBB>")));
        // Closing flushes the text to disk before the task is given the path.
        f.close();
        auto task = access->GetDownloadService()->NewTask(QStringLiteral("6002"));
        task->GetParams()->SetNsrsbh(QStringLiteral("91110105MA00B7N85B"));
        auto entryOfTask = task->GetResult()->GetRequestEntry();
        entryOfTask->SetArchiveName(QStringLiteral("6002_91110105MA00B7N85B_x.zip"));
        entryOfTask->SetRequestPath(request);
        task->GetResult()->SetRequestEntry(entryOfTask);
        return task;
    }

    QString hostLog() const
    {
        QFile f(dir.filePath(QStringLiteral("qvhost.log")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    TLocalTaxService service;
};

TEST_F(TLocalTaxServiceTest, WithoutAnAddressTheLoopbackServiceAnswersDownloads)
{
    QString error;
    ASSERT_TRUE(start({}, error)) << error.toStdString();
    EXPECT_EQ(service.Instance(), nullptr) << "taxsim starts with the first request";
    EXPECT_FALSE(QFileInfo::exists(TLocalTaxService::DataFolderIn(dir.path())));
    const auto entry = address();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->GetHost(), QStringLiteral("http://127.0.0.1"));
    // The port is open, and so known, before taxsim runs; callers can be given the address without
    // starting it.
    EXPECT_GT(service.Port(), 0);
    EXPECT_EQ(entry->GetPort(), service.Port());
    EXPECT_EQ(service.Url(), QStringLiteral("http://127.0.0.1:%1").arg(entry->GetPort()));
    EXPECT_FALSE(access->PlatformManager()->HasConfiguredServiceAddress()) << "nothing of it is stored";

    // A download of the company base data, as the module asks for it, comes from the service.
    auto downloads = access->GetDownloadService();
    const auto task = baseDataTask();
    ASSERT_NE(task, nullptr);
    ASSERT_EQ(downloads->Execute(task), 0) << downloads->GetLastError()->GetMessage().toStdString();
    ASSERT_NE(service.Instance(), nullptr);
    // In Qt's permission bits 0x0070 stands for the group and 0x0007 for everyone else, so the
    // folder must be closed to both.
    EXPECT_EQ(QFileInfo(TLocalTaxService::DataFolderIn(dir.path())).permissions() & 0x0077, 0);
    ASSERT_EQ(task->GetFiles()->Count(), 1);
    const QString delivered = task->GetFiles()->GetItem(0)->GetPath();
    EXPECT_EQ(QFileInfo(delivered).fileName(), QStringLiteral("qyjbxx.zip"));
    TCommonFunctions common;
    const QString work = access->AppEnvironment()->GetWorkDir();
    // The delivered file is encrypted despite its zip name, so it is first decrypted into x.dat
    // with the session's key and only then unpacked.
    ASSERT_TRUE(common.DecryptFile(delivered, work + QStringLiteral("x.dat"), 0, access->GetCryptKey()));
    QString files;
    ASSERT_TRUE(common.UnzipFile(work + QStringLiteral("x.dat"), work + QStringLiteral("x/"), files));
    QFile jbxx(work + QStringLiteral("x/jbxx.xml"));
    ASSERT_TRUE(jbxx.open(QIODevice::ReadOnly));
    EXPECT_TRUE(jbxx.readAll().contains("SWDJZH=\"91110105MA00B7N85B\" DJXH=\"10111050000000000003\""));
    const auto requests = service.Instance()->Requests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].period, QStringLiteral("202612"));

    // Told to fail, the download reports the service's reason.
    service.Instance()->SetFailure(TTaxSimFailure::Code9999, nullptr);
    EXPECT_NE(downloads->Execute(task), 0);
    EXPECT_TRUE(downloads->GetLastError()->GetMessage().contains(QStringLiteral("局端系统维护中")))
        << downloads->GetLastError()->GetMessage().toStdString();
}

// taxsim starts with the first request, so what keeps it from starting shows then: the host's
// request fails with the reason, a browser's is answered 503 with it, and the log and standard
// error say it. Once the cause is gone, the next request starts it.
TEST_F(TLocalTaxServiceTest, TheFirstRequestSaysWhyTaxsimCannotStart)
{
    // breakIt runs before the service starts and mendIt while it is running, so the repair has to
    // take effect without a new Start().
    struct Case
    {
        const char* name;
        std::function<void()> breakIt;
        std::function<void()> mendIt;
        const char* reason; // in every report
    };
    const QString dataFile = QDir(TLocalTaxService::DataFolderIn(dir.path())).filePath(QStringLiteral("taxsim.ini"));
    const Case cases[] = {
        {"damaged data file",
         [&] {
             QDir().mkpath(QFileInfo(dataFile).path());
             QFile f(dataFile);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             // The section line lacks its closing bracket, which is what the expected reason is
             // about.
             f.write("[service\n");
         },
         [&] { QFile::remove(dataFile); }, "a section line ends with"},
        {"library missing", [] { TLocalTaxService::SetLibraryFile(QStringLiteral("/nonexistent/libqvtaxsimhost.so")); },
         [] { TLocalTaxService::SetLibraryFile(QString()); }, "/nonexistent/libqvtaxsimhost.so"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        c.breakIt();
        QString error;
        ASSERT_TRUE(start({}, error)) << "nothing of it is needed to start: " << error.toStdString();

        auto downloads = access->GetDownloadService();
        const auto task = baseDataTask();
        ASSERT_NE(task, nullptr);
        EXPECT_NE(downloads->Execute(task), 0);
        const QString message = downloads->GetLastError()->GetMessage();
        EXPECT_TRUE(message.contains(QStringLiteral("taxsim")) && message.contains(QLatin1String(c.reason)))
            << message.toStdString();
        // A failed start leaves no instance behind, so the next request tries again: the page
        // below meets the same reason, and the download after the repair succeeds.
        EXPECT_EQ(service.Instance(), nullptr);

        QByteArray page;
        EXPECT_EQ(testsupport::httpGet(service.Url() + QStringLiteral("/wjmm.html"), &page), 503);
        EXPECT_TRUE(page.contains(c.reason)) << page.toStdString();
        EXPECT_TRUE(hostLog().contains(QStringLiteral("cannot start: ")) && hostLog().contains(QLatin1String(c.reason)))
            << hostLog().toStdString();

        // Matters beyond this case as well: the library file is set on the class and not on the
        // service object, so a wrong path would stay in force for later tests.
        c.mendIt();
        EXPECT_EQ(downloads->Execute(task), 0) << downloads->GetLastError()->GetMessage().toStdString();
        EXPECT_NE(service.Instance(), nullptr);
        EXPECT_EQ(testsupport::httpGet(service.Url() + QStringLiteral("/wjmm.html"), &page), 200);
        service.Stop();
    }
}

// A browser's request, the first one, starts taxsim as well.
TEST_F(TLocalTaxServiceTest, AnOutsideRequestStartsTaxsim)
{
    QString error;
    ASSERT_TRUE(start({}, error)) << error.toStdString();
    // No request has come yet, so the page fetched below is what starts taxsim.
    ASSERT_EQ(service.Instance(), nullptr);
    QByteArray page;
    EXPECT_EQ(testsupport::httpGet(service.Url() + QStringLiteral("/yhzc.html"), &page), 200);
    EXPECT_TRUE(page.contains("<title>用户注册</title>"));
    ASSERT_NE(service.Instance(), nullptr);
    EXPECT_EQ(service.Instance()->Requests().size(), 0) << "pages are not exchanges";
    EXPECT_TRUE(hostLog().contains(QStringLiteral("started for its first request")));
}

TEST_F(TLocalTaxServiceTest, ServiceUrlIsKeptInTheConfiguration)
{
    // The host, port and path are the values to be stored, compared only for an accepted outside
    // address.
    struct Case
    {
        const char* url;
        bool accepted;
        const char* host;
        int port;
        const char* path;
        bool loopback; // the in-process service runs
    };
    // The stored host keeps its scheme, in lower case, and the path loses its leading slash.
    // Without a port the scheme decides: 443 for https, 80 for http. The word local chooses the
    // loopback service. Another scheme, a missing host and a query part are refused.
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
        // A refusal must give a reason, and a success must leave the text empty.
        EXPECT_EQ(error.isEmpty(), c.accepted) << error.toStdString();
        // Neither an outside address nor a refused one may leave a loopback port open.
        EXPECT_EQ(service.Port() > 0, c.loopback);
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
    // Runs the built program, since its help text, standard error and exit code cannot be seen
    // through the service object.
    const QString qvhost = QDir(testsupport::binaryDir()).filePath(QStringLiteral("qvhost"));
    QProcess help;
    help.start(qvhost, {QStringLiteral("--help")});
    ASSERT_TRUE(help.waitForFinished(30000));
    const QString text = QString::fromUtf8(help.readAllStandardOutput());
    EXPECT_TRUE(text.contains(QStringLiteral("--service-url <url>"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("qvtaxsim --key-file"))) << text.toStdString();

    QProcess run;
    // This run and the later one have data folders of their own, so the taxsim.ini that must be
    // absent here is not the one the later run creates.
    run.start(qvhost,
              {QStringLiteral("--data"), dir.filePath(QStringLiteral("run")), QStringLiteral("--quit-after"),
               QStringLiteral("0")});
    ASSERT_TRUE(run.waitForFinished(60000));
    EXPECT_EQ(run.exitCode(), 0);
    const QString log = QString::fromUtf8(run.readAllStandardError());
    EXPECT_TRUE(log.contains(QRegularExpression(QStringLiteral("tax-authority service \\(taxsim\\) on "
                                                               "http://127\\.0\\.0\\.1:\\d+"))))
        << log.toStdString();
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("run/taxsim/taxsim.ini"))))
        << "no request came, so taxsim did not start";

    // The first request, here a browser's, starts it in the running qvhost.
    qvhosttest::TRunningQvHost running({QStringLiteral("--data"), dir.filePath(QStringLiteral("second")),
                                        QStringLiteral("--quit-after"), QStringLiteral("60")},
                                       dir.filePath(QStringLiteral("second/qvhost.log")));
    // The port is not known beforehand, so the test waits for the line that names it and then
    // takes the whole URL from the log.
    ASSERT_TRUE(running.waitForLog(QStringLiteral("tax-authority service (taxsim) on http://127.0.0.1:")));
    const QRegularExpressionMatch url =
        QRegularExpression(QStringLiteral("taxsim\\) on (http://127\\.0\\.0\\.1:\\d+)")).match(running.log());
    ASSERT_TRUE(url.hasMatch());
    QByteArray page;
    EXPECT_EQ(testsupport::httpGet(url.captured(1) + QStringLiteral("/wjmm.html"), &page), 200);
    EXPECT_TRUE(page.contains("<title>找回密码</title>"));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("second/taxsim/taxsim.ini"))));
    // SIGTERM must lead to an orderly end with exit code 0, not to a killed process.
    running.signal(SIGTERM);
    const qvhosttest::TRun ended = running.finish();
    EXPECT_EQ(ended.exitCode, 0) << ended.errors.toStdString();
    EXPECT_TRUE(ended.log.contains(QStringLiteral("started for its first request")));
}

} // namespace
