#include "host/services/network/THttpClient.h"

#include "host/services/network/TCurlLibrary.h"

#include "host/services/TGlobalAccess.h"
#include "host/services/THostServices.h"
#include "platform/Gbk.h"
#include "platform/TClock.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// The system's cpp-httplib is a compiled library built with these; its classes' layout depends on them.
#define CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_ZLIB_SUPPORT
#define CPPHTTPLIB_BROTLI_SUPPORT
#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>

namespace {

// A port on 127.0.0.1 that nothing listens on: bound once by the system's choice, then released.
int closedPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 asks the kernel for a free port. getsockname below reads back which one it chose, in
    // network byte order, hence the ntohs on return.
    addr.sin_port = 0;
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}

// The tax authority's acceptance service in miniature, on 127.0.0.1 and a free port.
class LoopbackServer
{
public:
    // Registers the handlers first, then binds, then starts the accept loop on its own thread, and
    // waits up to 2000 sleeps of 1 ms for the loop to run. A failed bind leaves port at -1, which
    // the fixture's SetUp catches.
    LoopbackServer()
    {
        server.Post("/accept", [this](const httplib::Request& req, httplib::Response& res) {
            {
                // The inner block gives the lock back before the reply is built.
                std::lock_guard guard(lock);
                received = req;
            }
            // The reply echoes the request: the ACTION_CODE field returns as a header and the DATA
            // file follows "reply:" in the body. A field that was not sent gives an empty string.
            res.set_header("ACTION_CODE", req.get_file_value("ACTION_CODE").content);
            std::string body = "reply:" + req.get_file_value("DATA").content;
            res.set_content(body, "application/octet-stream");
        });
        server.Post("/broken", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("internal trouble", "text/plain");
        });
        server.Post("/slow", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock guard(lock);
            // Counted and announced before the wait, so that waitForSlowRequest learns of the
            // request while its reply is still held back. One condition variable serves both
            // directions, so each waiter checks its own predicate.
            ++slowEntered;
            released.notify_all();
            // Holds the reply until release is set, but for 5 seconds at most, so a test that
            // never releases it still ends.
            released.wait_for(guard, std::chrono::seconds(5), [this] { return release; });
            res.set_content("late", "text/plain");
        });
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        // stop() before the accept loop runs would leave it running for ever.
        for (int i = 0; i < 2000 && !server.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // A handler still waiting on the slow path is released before the stop, because the join also
    // waits for running handlers; otherwise the end of a test could take the rest of the 5
    // seconds.
    ~LoopbackServer()
    {
        {
            std::lock_guard guard(lock);
            release = true;
        }
        released.notify_all();
        server.stop();
        thread.join();
    }
    QString url(const char* path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(QLatin1String(path));
    }
    // Hands out a copy, which the caller can examine without the lock. Before the first request to
    // /accept it is an empty request whose fields read as empty, and the test without libcurl
    // takes that as proof that nothing arrived.
    httplib::Request lastRequest()
    {
        std::lock_guard guard(lock);
        return received;
    }
    // Whether a request reached the slow path within ms.
    bool waitForSlowRequest(int ms)
    {
        // The predicate is tested before waiting and the count never goes down, so a request that
        // came in before this call is also seen.
        std::unique_lock guard(lock);
        return released.wait_for(guard, std::chrono::milliseconds(ms), [this] { return slowEntered > 0; });
    }
    int slowRequests()
    {
        std::lock_guard guard(lock);
        return slowEntered;
    }
    void releaseSlow()
    {
        {
            std::lock_guard guard(lock);
            release = true;
        }
        released.notify_all();
    }

    int port = -1;

private:
    httplib::Server server;
    std::thread thread;
    // Guards release, slowEntered and received.
    std::mutex lock;
    std::condition_variable released;
    // Never set back to false: after a release, later slow requests are answered at once.
    bool release = false;
    int slowEntered = 0;
    httplib::Request received;
};

// Each test gets a new folder, server and client. The host services outlive the test, so they are
// reset before they are pointed at the folder and once more at the end, lest a later test inherit
// this one's settings.
class THttpClientTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        THostServices::instance().Reset();
        THostServices::instance().Configure(dir.path());
        ASSERT_GT(server.port, 0);
    }
    void TearDown() override { THostServices::instance().Reset(); }

    void writeFile(const QString& name, const QByteArray& data)
    {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
    }
    static qint64 millisSince(std::chrono::steady_clock::time_point start)
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    }

    // Declared first and therefore destroyed last: the server and the client are gone, and
    // TearDown has reset the host services, before the folder is removed.
    QTemporaryDir dir;
    LoopbackServer server;
    THttpClient client;
};

TEST_F(THttpClientTest, PostsFieldsAndFileAndKeepsTheReply)
{
    // The 11 bytes are two control bytes, seven letters, 0xFF and the literal's own terminating
    // zero. With a zero at each end, any step that took the data for a C string would cut it
    // short.
    writeFile(QStringLiteral("Request_6058_Encrpt.dat"), QByteArray("\x00\x01payload\xff", 11));
    client.SetWorkDir(dir.path() + u'/');
    client.SetURL(nullptr, server.url("/accept"), server.port, 0, 0, 0);
    auto params = client.NewParams();
    params->AddField(QStringLiteral("cpbm"), QStringLiteral("产品01"));
    params->AddField(QStringLiteral("ACTION_CODE"), QStringLiteral("6058"));
    params->AddField(QStringLiteral("QVClient"), QStringLiteral("1"));
    params->AddFile(QStringLiteral("DATA"), QStringLiteral("Request_6058_Encrpt.dat")); // relative: the work folder
    auto response = client.NewResponse();

    ASSERT_TRUE(client.Post(params, response, 0)) << client.lastError().toStdString();
    EXPECT_EQ(client.GetLastResult(), 0);
    EXPECT_EQ(client.lastStatus(), 200);

    const httplib::Request req = server.lastRequest();
    EXPECT_EQ(req.get_file_value("ACTION_CODE").content, "6058");
    EXPECT_EQ(req.get_file_value("QVClient").content, "1");
    // Field values travel in GBK, not UTF-8: the two Chinese characters take two bytes each and
    // the digits one, so 6 bytes arrive where UTF-8 would give 8.
    EXPECT_EQ(QByteArray::fromStdString(req.get_file_value("cpbm").content),
              gbk::fromUnicode(QStringLiteral("产品01")));
    EXPECT_EQ(req.get_file_value("DATA").filename, "Request_6058_Encrpt.dat");
    EXPECT_EQ(req.get_file_value("DATA").content, std::string("\x00\x01payload\xff", 11));

    QString value;
    // The header was set as ACTION_CODE and is asked for in lower case, so the lookup must ignore
    // case.
    EXPECT_TRUE(response->GetField(QStringLiteral("action_code"), value));
    EXPECT_EQ(value, QStringLiteral("6058"));
    // value still holds 6058 from the lookup above; the next check shows that a failed lookup
    // empties it.
    EXPECT_FALSE(response->GetField(QStringLiteral("NO_SUCH_FIELD"), value));
    EXPECT_TRUE(value.isEmpty());

    const QString saved = dir.filePath(QStringLiteral("Response_6058.dat"));
    response->SaveToFile(saved);
    QFile f(saved);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // 17 bytes: 6 for "reply:" and the 11 of the file, again counting the literal's terminating
    // zero.
    EXPECT_EQ(f.readAll(), QByteArray("reply:\x00\x01payload\xff", 17));
}

// A later exchange writes its reply under the earlier one's name: a reply that cannot be written
// (the disk full, here a limit on file sizes that root also meets) leaves nothing there that would
// be read as this reply.
TEST(THttpResponseSave, AReplyThatCannotBeWrittenLeavesNoEarlierFileUnderItsName)
{
    QTemporaryDir dir;
    const QString saved = dir.filePath(QStringLiteral("Response_6058_20270104_1.dat"));
    {
        QFile earlier(saved);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("the earlier exchange's reply");
    }
    THttpResponse response;
    // 65536 bytes against a limit of 4096: the write has to fail partway.
    response.setBody(QByteArray(64 * 1024, 'r'));

    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    rlimit small = before;
    // Only the soft limit goes down. The hard limit stays as it was, so the process may raise the
    // soft one again afterwards without special rights.
    small.rlim_cur = 4096;
    // A write beyond the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets
    // the write fail with an error that SaveToFile can handle. The signal is ignored before the
    // limit drops and restored only after the limit is back.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    response.SaveToFile(saved);
    // Lifted before the checks, so that nothing they write can run into the limit.
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(response.saved());
    EXPECT_FALSE(QFile::exists(saved));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList()) << "a temporary file was left";
}

TEST_F(THttpClientTest, FailuresAnswerFalseWithAResult)
{
    struct Case
    {
        const char* name;
        QString url;
        bool withMissingFile;
        qint32 result;
    };
    // One row for each way to fail: nobody listens, the server answers 500, the file to send does
    // not exist, no address is set. The row with the missing file uses a working address, so only
    // the parameters can be at fault.
    const Case cases[] = {
        {"refused connection", QStringLiteral("http://127.0.0.1:%1/accept").arg(closedPort()), false,
         THttpClient::ResultTransport},
        {"server error", server.url("/broken"), false, THttpClient::ResultHttpStatus},
        {"missing file", server.url("/accept"), true, THttpClient::ResultBadParams},
        {"no address", QString(), false, THttpClient::ResultNoURL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new client for each row, so that no result or error text is left over from the row
        // before.
        THttpClient http;
        http.SetURL(nullptr, c.url, 0, 0, 0, 0);
        auto params = http.NewParams();
        params->AddField(QStringLiteral("ACTION_CODE"), QStringLiteral("6058"));
        if (c.withMissingFile)
            params->AddFile(QStringLiteral("DATA"), dir.filePath(QStringLiteral("absent.dat")));
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(http.Post(params, http.NewResponse(), 0));
        EXPECT_LT(millisSince(start), 5000);
        EXPECT_EQ(http.GetLastResult(), c.result);
        EXPECT_FALSE(http.lastError().isEmpty());
    }
}

// libcurl comes with the first exchange: when it cannot be loaded, every exchange fails at once
// naming the file and the loader's reason, in the result, the host's error log and the failure
// observer, and nothing is sent. Once it can be loaded, the next exchange goes.
TEST_F(THttpClientTest, WithoutLibcurlEveryExchangeFailsNamingIt)
{
    QStringList told;
    TCurlLibrary::Library().SetFailureObserver([&told](const QString& error) { told << error; });
    TCurlLibrary::Library().SetFileName(QStringLiteral("libcurl-absent.so.4"));
    // Unlike the fixture's client, this one is given the host's debugger, which is how its error
    // reaches qvhost.log.
    THttpClient http(THostServices::instance().GlobalAccess()->Debugger());
    http.SetURL(nullptr, server.url("/accept"), server.port, 0, 0, 0);
    auto params = http.NewParams();
    params->AddField(QStringLiteral("ACTION_CODE"), QStringLiteral("6058"));

    EXPECT_FALSE(http.Post(params, http.NewResponse(), 0));
    EXPECT_EQ(http.GetLastResult(), THttpClient::ResultNoLibrary);
    const QString error = http.lastError();
    EXPECT_TRUE(error.contains(QStringLiteral("libcurl-absent.so.4")) && error.contains(QStringLiteral("cannot open")))
        << error.toStdString();
    http.TestConnection();
    EXPECT_EQ(http.GetLastResult(), THttpClient::ResultNoLibrary);
    // The post and the connection test each tell the observer once, with the same text.
    EXPECT_EQ(told, (QStringList{error, error}));
    EXPECT_EQ(server.lastRequest().get_file_value("ACTION_CODE").content, "") << "nothing was sent";
    QFile log(dir.filePath(QStringLiteral("qvhost.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains(error));

    // The library object outlives this test: the absent name would make later exchanges fail, and
    // the observer would write into a list that no longer exists. Once both are reset, the same
    // client and parameters go through.
    TCurlLibrary::Library().SetFileName(QString());
    TCurlLibrary::Library().SetFailureObserver({});
    EXPECT_TRUE(http.Post(params, http.NewResponse(), 0)) << http.lastError().toStdString();
    EXPECT_EQ(told.size(), 2);
}

TEST_F(THttpClientTest, ReplyOfAFailedStatusIsKept)
{
    client.SetURL(nullptr, server.url("/broken"), server.port, 0, 0, 0);
    // Post answers false for status 500 but still fills the response, so a caller can read the
    // service's own explanation.
    auto response = std::make_shared<THttpResponse>();
    auto params = client.NewParams();
    params->AddField(QStringLiteral("ACTION_CODE"), QStringLiteral("6058"));
    EXPECT_FALSE(client.Post(params, response));
    EXPECT_EQ(response->status(), 500);
    EXPECT_EQ(response->body(), QByteArrayLiteral("internal trouble"));
}

TEST_F(THttpClientTest, SlowServiceIsCutOffByTheTimeout)
{
    // The server takes the connection at once and then stays silent, so the 300 ms allowed here
    // must end the exchange. The lower bound of 250 leaves slack for timers; the upper one of 3000
    // lies below the 5 seconds for which the server holds its reply.
    client.setTimeouts(1000, 300);
    client.SetURL(nullptr, server.url("/slow"), server.port, 0, 0, 0);
    auto params = client.NewParams();
    params->AddField(QStringLiteral("ACTION_CODE"), QStringLiteral("6058"));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(client.Post(params, client.NewResponse()));
    const qint64 elapsed = millisSince(start);
    server.releaseSlow();
    EXPECT_GE(elapsed, 250);
    EXPECT_LT(elapsed, 3000);
    EXPECT_EQ(client.GetLastResult(), THttpClient::ResultTransport);
}

// A worker whose work is stopped (platform::CurrentStop) waits neither for the service's answer nor
// for the time-out: the exchange under way ends, as does one that was to start.
TEST_F(THttpClientTest, AStopEndsTheExchangeUnderWay)
{
    // 20 seconds is longer than the server's hold and the bound checked below, so the time-out
    // cannot be what ends the exchange.
    client.setTimeouts(1000, 20'000);
    client.SetURL(nullptr, server.url("/slow"), server.port, 0, 0, 0);
    std::stop_source stop;
    // Starts as true, so the check for false passes only if Post has really answered false.
    std::atomic<bool> posted{true};
    std::atomic<qint64> stoppedAfterMs{-1};
    std::thread worker([&] {
        // The scope makes the token known to the code that runs on this thread, so Post needs no
        // parameter for it. It therefore has to be opened on the worker, not on the test's thread.
        const platform::TStopScope scope(stop.get_token());
        auto params = client.NewParams();
        params->AddField(QStringLiteral("ACTION_CODE"), QStringLiteral("6058"));
        posted = client.Post(params, client.NewResponse());
    });
    // The stop has to come while the service is being waited for; given earlier, it would test the
    // case of the second worker below.
    ASSERT_TRUE(server.waitForSlowRequest(10'000)) << "the request never arrived";
    const auto start = std::chrono::steady_clock::now();
    stop.request_stop();
    worker.join();
    stoppedAfterMs = millisSince(start);
    server.releaseSlow();
    EXPECT_FALSE(posted);
    EXPECT_EQ(client.GetLastResult(), THttpClient::ResultStopped);
    // Well short of the 5 s the service takes: the stop, not the answer, ended it.
    EXPECT_LT(stoppedAfterMs, 4'000);

    // Stopped already: nothing is sent.
    const int before = server.slowRequests();
    // The same stop source serves again: a stop once requested cannot be withdrawn, so the token
    // is already stopped when Post begins.
    std::thread again([&] {
        const platform::TStopScope scope(stop.get_token());
        posted = client.Post(client.NewParams(), client.NewResponse());
    });
    again.join();
    EXPECT_FALSE(posted);
    EXPECT_EQ(client.GetLastResult(), THttpClient::ResultStopped);
    EXPECT_EQ(server.slowRequests(), before);
}

// Outside a stop scope, and in a scope whose stop never comes, an exchange runs as before.
TEST_F(THttpClientTest, WithoutAStopTheExchangeRunsToItsAnswer)
{
    client.SetURL(nullptr, server.url("/accept"), server.port, 0, 0, 0);
    for (const bool scoped : {false, true}) {
        SCOPED_TRACE(scoped ? "in a scope" : "no scope");
        std::stop_source stop;
        // Filled only in the second round. Declared after the stop source, so the scope ends
        // before its source does.
        std::optional<platform::TStopScope> scope;
        if (scoped)
            scope.emplace(stop.get_token());
        auto params = client.NewParams();
        params->AddField(QStringLiteral("ACTION_CODE"), QStringLiteral("6002"));
        auto response = client.NewResponse();
        ASSERT_TRUE(client.Post(params, response)) << client.lastError().toStdString();
        QString code;
        EXPECT_TRUE(response->GetField(QStringLiteral("ACTION_CODE"), code));
        EXPECT_EQ(code, QStringLiteral("6002"));
        EXPECT_EQ(client.GetLastResult(), 0);
    }
}

TEST_F(THttpClientTest, TestConnectionAnswersThroughGetLastResult)
{
    // A client that has not run yet reports ResultNotRun and not 0, so it cannot be mistaken for
    // one that succeeded.
    EXPECT_EQ(client.GetLastResult(), THttpClient::ResultNotRun);
    client.SetURL(nullptr, server.url("/accept"), server.port, 0, 0, 0);
    client.TestConnection();
    EXPECT_EQ(client.GetLastResult(), 0);

    // The address has no scheme here and is tried all the same: the result is a transport failure,
    // not a missing address.
    client.SetURL(nullptr, QStringLiteral("127.0.0.1:%1/accept").arg(closedPort()), 0, 0, 0, 0);
    const auto start = std::chrono::steady_clock::now();
    client.TestConnection();
    EXPECT_LT(millisSince(start), 5000);
    EXPECT_EQ(client.GetLastResult(), THttpClient::ResultTransport);
}

TEST_F(THttpClientTest, ForeignParamsAreRefused)
{
    // Implements the interface without being the client's own parameter class. Post refuses such
    // an object just as it refuses null.
    class ForeignParams : public TInterfacedObject<IHttpParams>
    {
    public:
        void AddField(const QString&, const QString&) override { }
        void AddFile(const QString&, const QString&) override { }
    };
    client.SetURL(nullptr, server.url("/accept"), server.port, 0, 0, 0);
    EXPECT_FALSE(client.Post(std::make_shared<ForeignParams>(), client.NewResponse()));
    EXPECT_FALSE(client.Post(nullptr, client.NewResponse()));
    EXPECT_EQ(client.GetLastResult(), THttpClient::ResultBadParams);
}

TEST_F(THttpClientTest, SettingsAreKept)
{
    client.SetUseSSL(true);
    client.SetSSLOption(3);
    // The spaces around the address are deliberate: url() gives it back without them.
    client.SetURL(nullptr, QStringLiteral(" https://127.0.0.1:8443/svc "), 8443, 2, 0, 0);
    client.SetProxy(QStringLiteral("127.0.0.1"), 3128, QStringLiteral("user"), 120, QStringLiteral("secret"), 0);
    EXPECT_TRUE(client.useSSL());
    EXPECT_EQ(client.sslOption(), 3);
    EXPECT_EQ(client.url(), QStringLiteral("https://127.0.0.1:8443/svc"));
    EXPECT_EQ(client.addressKind(), 2);
    EXPECT_EQ(client.proxyHost(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(client.proxyPort(), 3128);
}

} // namespace
