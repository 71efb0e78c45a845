#include "taxsim/TTaxSimServer.h"

#include "host/services/files/THostKey.h"
#include "platform/Gbk.h"
#include "tests/taxsim/RawClient.h"
#include "tests/taxsim/TaxSimOnHost.h"
#include "tests/taxsim/TaxSimSampleData.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

using taxsimtest::RawClient;

namespace {

const QByteArray BOUNDARY = QByteArrayLiteral("qvtest7MA4YWxkTrZu0gW");

// A multipart body as the host's client sends it: text fields, then the DATA file when named.
QByteArray multipart(const QList<std::pair<QByteArray, QByteArray>>& fields, const QByteArray& dataName = {},
                     const QByteArray& data = {})
{
    QByteArray body;
    for (const auto& [name, value] : fields)
        body += "--" + BOUNDARY + "\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + value + "\r\n";
    if (!dataName.isEmpty())
        body += "--" + BOUNDARY + "\r\nContent-Disposition: form-data; name=\"DATA\"; filename=\"" + dataName
            + "\"\r\nContent-Type: application/octet-stream\r\n\r\n" + data + "\r\n";
    return body + "--" + BOUNDARY + "--\r\n";
}

QByteArray postHead(const QByteArray& path, qint64 length, const QByteArray& more = {})
{
    return "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: multipart/form-data; boundary=" + BOUNDARY
        + "\r\nContent-Length: " + QByteArray::number(length) + "\r\n" + more + "\r\n";
}

QByteArray post(const QByteArray& path, const QByteArray& body)
{
    return postHead(path, body.size()) + body;
}

const QByteArray GET = QByteArrayLiteral("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");

// taxsim as qvhost starts it in-process: its own defaults, on a temporary folder.
class TaxSimHostileClientsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        keyFile = THostKey::fileNameIn(dir.filePath(QStringLiteral("host")));
        THostKey key(keyFile);
        ASSERT_FALSE(key.Text().isEmpty()) << key.lastError().toStdString();
    }
    void start(TTaxSimConfig config = {})
    {
        server =
            taxsimtest::StartTaxSim(dir.filePath(QStringLiteral("taxsim")), taxsimtest::SAMPLE_DATA, keyFile, config);
    }
    // One request on a connection of its own; the whole answer.
    QByteArray exchange(const QByteArray& request)
    {
        RawClient client(server->Port());
        EXPECT_TRUE(client.Send(request));
        return client.Receive(10000);
    }
    QStringList recordLines() const
    {
        QFile f(server->RecordFile());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

    QTemporaryDir dir;
    QString keyFile;
    std::unique_ptr<TTaxSimServer> server;
};

// Slow connections: each has sent a request line and adds a header line every 200 ms, never
// ending its headers, until it is told to stop.
class SlowClients
{
public:
    SlowClients(int Port, int Count)
    {
        for (int i = 0; i < Count; ++i) {
            clients_.push_back(std::make_unique<RawClient>(Port));
            clients_.back()->Send("POST /identity/account-login HTTP/1.1\r\nHost: 127.0.0.1\r\n");
        }
        dribbler_ = std::thread([this] {
            for (int round = 0; !stop_; ++round) {
                for (auto& c : clients_)
                    c->Send("X-Slow-" + QByteArray::number(round) + ": 1\r\n");
                for (int i = 0; i < 20 && !stop_; ++i)
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        });
    }
    ~SlowClients()
    {
        stop_ = true;
        dribbler_.join();
    }
    SlowClients(const SlowClients&) = delete;
    SlowClients& operator=(const SlowClients&) = delete;

private:
    std::vector<std::unique_ptr<RawClient>> clients_;
    std::atomic<bool> stop_{false};
    std::thread dribbler_;
};

// What a watch client gets while a hundred slow ones hold their connections open. The bound is
// the clients' own wait, far above the second it takes on an idle machine.
void expectWatchClientsAnswered(int port)
{
    SlowClients slow(port, 100);
    std::this_thread::sleep_for(std::chrono::milliseconds(300)); // they have all begun
    {
        RawClient watch(port);
        ASSERT_TRUE(watch.Send(GET));
        const QByteArray reply = watch.Receive(5000);
        EXPECT_TRUE(reply.startsWith("HTTP/1.1 200 ")) << reply.toStdString();
        EXPECT_TRUE(reply.contains("qvtaxsim: the loopback tax-authority service"));
    }
    RawClient login(port);
    const QByteArray form = "account=nobody&password=x";
    ASSERT_TRUE(login.Send("POST /identity/account-login HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: "
                           "application/x-www-form-urlencoded\r\nContent-Length: "
                           + QByteArray::number(form.size()) + "\r\n\r\n" + form));
    const QByteArray reply = login.Receive(5000);
    EXPECT_TRUE(reply.startsWith("HTTP/1.1 200 ")) << reply.toStdString();
    EXPECT_TRUE(reply.contains("\"code\":1")) << reply.toStdString();
}

} // namespace

TEST_F(TaxSimHostileClientsTest, AWatchClientIsAnsweredWhileAHundredSlowClientsDribble)
{
    start();
    expectWatchClientsAnswered(server->Port());
}

TEST_F(TaxSimHostileClientsTest, TheProgramAnswersAWatchClientWhileAHundredSlowClientsDribble)
{
    QProcess program;
    program.start(
        QCoreApplication::applicationDirPath() + QStringLiteral("/qvtaxsim"),
        {QStringLiteral("--data"), dir.filePath(QStringLiteral("program")), QStringLiteral("--key-file"), keyFile});
    ASSERT_TRUE(program.waitForStarted(10000));
    ASSERT_TRUE(program.waitForReadyRead(10000)) << program.readAllStandardError().toStdString();
    static const QRegularExpression serving(QStringLiteral("^qvtaxsim: serving http://127\\.0\\.0\\.1:(\\d+)/ "));
    const auto m = serving.match(QString::fromUtf8(program.readLine()));
    ASSERT_TRUE(m.hasMatch());
    expectWatchClientsAnswered(m.captured(1).toInt());
    program.terminate();
    EXPECT_TRUE(program.waitForFinished(10000));
}

TEST_F(TaxSimHostileClientsTest, ARequestThatKeepsDribblingIsCutOffAtTheReadTimeOut)
{
    TTaxSimConfig config;
    config.limits.readTimeoutMs = 300;
    start(config);
    RawClient slow(server->Port());
    ASSERT_TRUE(slow.Send("GET / HTTP/1.1\r\n"));
    QByteArray got;
    bool closed = false;
    // A header line every 50 ms: each read comes in time, the whole request never does.
    for (int i = 0; i < 100 && !closed; ++i) {
        closed = !slow.Send("X-Slow: 1\r\n");
        got += slow.Receive(50, &closed);
    }
    EXPECT_TRUE(got.startsWith("HTTP/1.1 408 ")) << got.toStdString();
    EXPECT_TRUE(closed || slow.ClosedBy(5000));
    EXPECT_TRUE(exchange(GET).startsWith("HTTP/1.1 200 ")) << "the service goes on";
}

TEST_F(TaxSimHostileClientsTest, ARequestBodyIsRefusedAboveItsLimitUnread)
{
    start();
    const qint64 limit = TTaxSimListener::TLimits().bodyBytes;
    const QList<std::pair<QByteArray, QByteArray>> fields{{"ACTION_CODE", "6002"}, {"nsrsbh", "91110105MA00B7N85B"}};
    const qint64 overhead = multipart(fields, "big.xml").size();
    struct Case
    {
        const char* name;
        qint64 size; // of the body
        QByteArray more; // headers
        bool waitForContinue; // sends the body only after "100 Continue"
        const char* status;
    };
    const Case cases[] = {
        {"at the limit", limit, {}, false, "HTTP/1.1 200 "},
        {"one byte over", limit + 1, {}, false, "HTTP/1.1 413 "},
        {"at the limit, waiting", limit, "Expect: 100-continue\r\n", true, "HTTP/1.1 200 "},
        // Refused on its headers: the body is never sent.
        {"one byte over, waiting", limit + 1, "Expect: 100-continue\r\n", true, "HTTP/1.1 413 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server->ClearRequests();
        const QByteArray body = multipart(fields, "big.xml", QByteArray(c.size - overhead, 'a'));
        ASSERT_EQ(body.size(), c.size);
        RawClient client(server->Port());
        ASSERT_TRUE(client.Send(postHead("/", c.size, c.more)));
        QByteArray reply;
        const bool accepted = QByteArray(c.status).contains(" 200 ");
        if (c.waitForContinue) {
            reply = client.ReceiveUntil("\r\n\r\n", 5000);
            EXPECT_EQ(reply.startsWith("HTTP/1.1 100 Continue\r\n\r\n"), accepted) << reply.toStdString();
            if (accepted) {
                client.Send(body);
                reply = client.Receive(10000);
            }
        } else {
            client.Send(body);
            reply = client.Receive(10000);
        }
        EXPECT_TRUE(reply.startsWith(c.status)) << reply.left(200).toStdString();
        const auto requests = server->Requests();
        if (accepted) {
            EXPECT_TRUE(reply.contains("ACTION_CODE: 9999")) << "not a request document";
            ASSERT_EQ(requests.size(), 1);
            EXPECT_EQ(requests[0].dataSize, c.size - overhead) << "the whole body was read";
        } else {
            EXPECT_TRUE(requests.isEmpty()) << "a refused body reaches no handler";
        }
    }
}

TEST_F(TaxSimHostileClientsTest, HeadersThatHideOrInflateTheBodyAreRefused)
{
    start();
    const QByteArray body = multipart({{"ACTION_CODE", "6058"}});
    // Header lines of about 4 KiB (each within cpp-httplib's own line limit) that make the whole head,
    // request line to blank line, Size bytes long.
    const auto longHeaders = [&body](int size) {
        QByteArray more;
        for (int i = 0;; ++i) {
            const int left = size - static_cast<int>(postHead("/", body.size(), more).size());
            const QByteArray name = "X-" + QByteArray::number(i) + ": ";
            const int line = left > 4096 + 64 ? 4096 : left;
            more += name + QByteArray(line - static_cast<int>(name.size()) - 2, 'h') + "\r\n";
            if (line == left)
                return more;
        }
    };
    const int headLimit = TTaxSimListener::TLimits().headerBytes;
    ASSERT_EQ(postHead("/", body.size(), longHeaders(headLimit)).size(), headLimit);
    ASSERT_EQ(postHead("/", body.size(), longHeaders(headLimit + 1)).size(), headLimit + 1);
    struct Case
    {
        const char* name;
        QByteArray request;
        const char* status;
    };
    const Case cases[] = {
        {"a chunked body", postHead("/", body.size(), "Transfer-Encoding: chunked\r\n") + body, "HTTP/1.1 411 "},
        {"two lengths", postHead("/", body.size(), "Content-Length: 5\r\n") + body, "HTTP/1.1 400 "},
        {"a length that is no number", postHead("/", body.size()).replace("Content-Length: ", "Content-Length: x"),
         "HTTP/1.1 400 "},
        {"headers at their limit", postHead("/", body.size(), longHeaders(headLimit)) + body, "HTTP/1.1 200 "},
        {"headers one byte over", postHead("/", body.size(), longHeaders(headLimit + 1)) + body, "HTTP/1.1 431 "},
        {"an expectation it cannot meet", postHead("/", body.size(), "Expect: 200-ok\r\n") + body, "HTTP/1.1 417 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray reply = exchange(c.request);
        EXPECT_TRUE(reply.startsWith(c.status)) << reply.left(200).toStdString();
    }
}

TEST_F(TaxSimHostileClientsTest, TheRecordKeepsTheLastRequestsAndLittleOfEach)
{
    start();
    const int posts = TTaxSimServer::RecordLimit + 5;
    for (int i = 0; i < posts; ++i) {
        const QByteArray reply =
            exchange(post("/", multipart({{"ACTION_CODE", "6058"}, {"seq", QByteArray::number(i)}})));
        ASSERT_TRUE(reply.startsWith("HTTP/1.1 200 ")) << i;
    }
    auto requests = server->Requests();
    ASSERT_EQ(requests.size(), TTaxSimServer::RecordLimit);
    const auto seq = [](const TTaxSimRequest& r) {
        for (const auto& [name, value] : r.fields) {
            if (name == QLatin1String("seq"))
                return value.toInt();
        }
        return -1;
    };
    EXPECT_EQ(seq(requests.first()), 5) << "the oldest went first";
    EXPECT_EQ(seq(requests.last()), posts - 1);
    EXPECT_EQ(recordLines().size(), posts) << "the file keeps every one";

    // A large request keeps only the beginning of its document and of each text, and how long they were.
    QList<std::pair<QByteArray, QByteArray>> fields{{"ACTION_CODE", "6002"}, {"Along", QByteArray(10000, 'y')}};
    for (int i = 0; i < 30; ++i)
        fields.append({"f" + QByteArray::number(i), "v"});
    const QByteArray data(900 * 1024, 'd');
    ASSERT_TRUE(exchange(post("/", multipart(fields, "big.xml", data))).startsWith("HTTP/1.1 200 "));
    requests = server->Requests();
    ASSERT_EQ(requests.size(), TTaxSimServer::RecordLimit);
    const TTaxSimRequest& big = requests.last();
    EXPECT_EQ(big.dataSize, data.size());
    EXPECT_EQ(big.documentSize, data.size());
    EXPECT_EQ(big.document, data.left(TTaxSimServer::RecordedDocumentBytes));
    EXPECT_EQ(big.fields.size(), TTaxSimServer::RecordedFields);
    QString kept;
    for (const auto& [name, value] : big.fields) {
        if (name == QLatin1String("Along"))
            kept = value;
    }
    EXPECT_TRUE(kept.startsWith(QString(TTaxSimServer::RecordedTextLength, u'y')));
    EXPECT_FALSE(kept.startsWith(QString(TTaxSimServer::RecordedTextLength + 1, u'y')));
    EXPECT_TRUE(kept.contains(QStringLiteral("10000"))) << kept.toStdString();
    const QString line = recordLines().last();
    EXPECT_LT(line.size(), 2000) << line.toStdString();
    EXPECT_TRUE(line.contains(QStringLiteral("DATA=big.xml (921600 bytes)"))) << line.toStdString();
}

// The escaping of requests.log, and a reading of it back: what a reader of the file would do.
QString unescape(const QString& text, bool* ok)
{
    QString out;
    *ok = true;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\\') {
            out += text[i];
            continue;
        }
        if (++i >= text.size()) {
            *ok = false;
            break;
        }
        const QChar e = text[i];
        const int digits = e == u'x' ? 2 : e == u'u' ? 4 : e == u'U' ? 8 : 0;
        if (digits > 0) {
            bool hex = false;
            const uint code = text.mid(i + 1, digits).toUInt(&hex, 16);
            *ok = *ok && hex && i + digits < text.size();
            if (code > 0xFFFF)
                out += QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1);
            else
                out += QChar(char16_t(code));
            i += digits;
        } else if (e == u'n' || e == u'r' || e == u't' || e == u'0' || e == u'\\') {
            out += e == u'n' ? u'\n' : e == u'r' ? u'\r' : e == u't' ? u'\t' : e == u'0' ? QChar(0) : u'\\';
        } else {
            *ok = false;
        }
    }
    return out;
}

TEST(TaxSimRecord, EscapingKeepsOneRequestOnOneLineAndReadsBackOneWay)
{
    struct Case
    {
        const char* name;
        QString text;
        QString escaped;
    };
    const Case cases[] = {
        {"plain", QStringLiteral("ACTION_CODE 6058"), QStringLiteral("ACTION_CODE 6058")},
        {"line feed", QStringLiteral("a\nb"), QStringLiteral("a\\nb")},
        {"carriage return", QStringLiteral("a\rb"), QStringLiteral("a\\rb")},
        {"tab", QStringLiteral("a\tb"), QStringLiteral("a\\tb")},
        {"NUL", QString(QChar(0)) + u'1', QStringLiteral("\\01")},
        {"the escape character", QStringLiteral("a\\nb"), QStringLiteral("a\\\\nb")},
        {"an escape's look-alike", QStringLiteral("\\x0a"), QStringLiteral("\\\\x0a")},
        {"the field separator", QStringLiteral("a | b"), QStringLiteral("a \\x7c b")},
        {"a terminal escape", QStringLiteral("\x1b[2J"), QStringLiteral("\\x1b[2J")},
        {"DEL", QStringLiteral("\x7f"), QStringLiteral("\\x7f")},
        {"next line", QString(QChar(0x85)), QStringLiteral("\\x85")},
        {"line separator", QString(QChar(0x2028)), QStringLiteral("\\u2028")},
        {"paragraph separator", QString(QChar(0x2029)), QStringLiteral("\\u2029")},
        {"right-to-left override", QString(QChar(0x202E)) + u'x', QStringLiteral("\\u202ex")},
        {"byte-order mark", QString(QChar(0xFEFF)), QStringLiteral("\\ufeff")},
        {"a tag beyond the basic plane", QString::fromUcs4(U"\U000E0001"), QStringLiteral("\\U000e0001")},
        {"a lone surrogate", QString(QChar(0xD800)) + u'a', QStringLiteral("\\ud800a")},
        {"Chinese kept", QStringLiteral("北京星河数据科技有限公司"), QStringLiteral("北京星河数据科技有限公司")},
        {"accents kept", QStringLiteral("café"), QStringLiteral("café")},
        {"beyond the basic plane kept", QStringLiteral("😀𠀀"), QStringLiteral("😀𠀀")},
        {"an equals sign kept", QStringLiteral("a=b"), QStringLiteral("a=b")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString escaped = TTaxSimServer::EscapeField(c.text);
        EXPECT_EQ(escaped, c.escaped);
        bool ok = false;
        EXPECT_EQ(unescape(escaped, &ok), c.text);
        EXPECT_TRUE(ok);
    }
    // Any mix reads back as it was, and nothing in it breaks a line or hides a character.
    QString all;
    for (const Case& c : cases)
        all += c.text;
    const QString escaped = TTaxSimServer::EscapeField(all + all);
    bool ok = false;
    EXPECT_EQ(unescape(escaped, &ok), all + all);
    EXPECT_TRUE(ok);
    for (const char32_t code : escaped.toUcs4())
        EXPECT_TRUE(QChar::isPrint(code) && code != u'|') << "U+" << QString::number(code, 16).toStdString();
}

TEST_F(TaxSimHostileClientsTest, ALineBreakInAFieldCannotForgeARecord)
{
    start();
    const QByteArray forged =
        "QVHOST\n2026-01-01T00:00:00.000 | / | ACTION_CODE=6058 | DATA=x (1 bytes) | ticket=BJ-T***14 | reply=6058 | "
        "ticket of 91110108MA01C6QX2H";
    const QByteArray reply = exchange(post(
        "/forged%09%7chere",
        multipart(
            {{"ACTION_CODE", "6058\r\n6002"}, {"cpbm", forged}, {"a=b", gbk::fromUnicode(QStringLiteral("北京\t|"))}},
            "evil\t.dat", "x")));
    ASSERT_TRUE(reply.startsWith("HTTP/1.1 200 ")) << reply.toStdString();
    const QStringList lines = recordLines();
    ASSERT_EQ(lines.size(), 1) << lines.join(u'\n').toStdString();
    const QString& line = lines[0];
    EXPECT_TRUE(line.contains(QStringLiteral(" | /forged\\t\\x7chere | "))) << line.toStdString();
    EXPECT_TRUE(line.contains(QStringLiteral(" | ACTION_CODE=6058\\r\\n6002 | "))) << line.toStdString();
    EXPECT_TRUE(
        line.contains(QStringLiteral(" | cpbm=QVHOST\\n2026-01-01T00:00:00.000 \\x7c / \\x7c ACTION_CODE=6058 ")))
        << line.toStdString();
    EXPECT_TRUE(line.contains(QStringLiteral(" | a\\x3db=北京\\t\\x7c | "))) << line.toStdString();
    EXPECT_TRUE(line.contains(QStringLiteral(" | DATA=evil\\t.dat (1 bytes) | "))) << line.toStdString();
    // Split where a reader splits it, the line has the fields the request had.
    EXPECT_EQ(line.split(QStringLiteral(" | ")).size(), 8) << line.toStdString();
}

// ---- the size of the record file ----

namespace {

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool ownerOnly(const QString& path)
{
    const QFileDevice::Permissions others =
        QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
    return !(QFileInfo(path).permissions() & others);
}

// The record files of a data folder, by name.
QStringList recordFiles(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("requests*")}, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

// The width of a record's time, ISO with milliseconds.
constexpr int kTimeWidth = 23;

enum class TRecordOutcome
{
    Appended, // the line joins the file, the older rotation stays as it was
    Rotated, // the full file becomes requests.log.1, the line starts requests.log
    Restarted, // requests.log.1 cannot be replaced: the line starts requests.log again
};

struct TRotationCase
{
    const char* name;
    int over; // bytes the file holds beyond the most that leaves room for the next line
    bool olderIsFolder; // requests.log.1 is a folder with a file in it
    TRecordOutcome outcome;
};

void PrintTo(const TRotationCase& c, std::ostream* os)
{
    *os << c.name;
}

class TaxSimRecordRotation : public TaxSimHostileClientsTest, public testing::WithParamInterface<TRotationCase>
{
};

} // namespace

TEST_P(TaxSimRecordRotation, ALineThatWouldPassTheLimitGoesToANewFile)
{
    const TRotationCase& c = GetParam();
    constexpr qint64 limit = 16 * 1024;
    TTaxSimConfig config;
    config.recordFileLimit = limit;
    start(config);
    const QString log = server->RecordFile();
    const QString older = log + QStringLiteral(".1");
    const QByteArray request = post("/", multipart({{"ACTION_CODE", "6058"}, {"seq", "edge"}}));

    // The line this request writes, measured on its own.
    ASSERT_TRUE(exchange(request).startsWith("HTTP/1.1 200 "));
    const QByteArray first = fileBytes(log);
    ASSERT_EQ(first.count('\n'), 1) << first.toStdString();
    ASSERT_TRUE(first.endsWith('\n'));
    const qint64 line = first.size();

    const qint64 fill = limit - line + c.over;
    const QByteArray full = QByteArray(fill - 1, 'f') + '\n';
    {
        QFile f(log);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(full), fill);
    }
    const QByteArray olderText = QByteArrayLiteral("an older rotation\n");
    if (c.olderIsFolder) {
        ASSERT_TRUE(QDir().mkpath(older));
        QFile inside(QDir(older).filePath(QStringLiteral("x")));
        ASSERT_TRUE(inside.open(QIODevice::WriteOnly));
    } else {
        QFile f(older);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(olderText);
    }

    ASSERT_TRUE(exchange(request).startsWith("HTTP/1.1 200 "));
    const QByteArray now = fileBytes(log);
    const QByteArray written = c.outcome == TRecordOutcome::Appended ? now.mid(fill) : now;
    EXPECT_EQ(written.size(), line) << now.right(300).toStdString();
    EXPECT_EQ(written.mid(kTimeWidth), first.mid(kTimeWidth)) << "the whole record, once";
    switch (c.outcome) {
    case TRecordOutcome::Appended:
        EXPECT_EQ(now.size(), limit) << "full to the byte, not past it";
        EXPECT_TRUE(now.startsWith(full));
        EXPECT_EQ(fileBytes(older), olderText);
        break;
    case TRecordOutcome::Rotated:
        EXPECT_EQ(now.size(), line);
        EXPECT_EQ(fileBytes(older), full) << "the full file, in place of the older rotation";
        EXPECT_TRUE(ownerOnly(older));
        break;
    case TRecordOutcome::Restarted:
        EXPECT_EQ(now.size(), line);
        EXPECT_TRUE(QFileInfo(older).isDir()) << "left as it stood";
        break;
    }
    EXPECT_TRUE(ownerOnly(log));
    EXPECT_EQ(recordFiles(QFileInfo(log).absolutePath()),
              (QStringList{QStringLiteral("requests.log"), QStringLiteral("requests.log.1")}));
}

INSTANTIATE_TEST_SUITE_P(
    Edge, TaxSimRecordRotation,
    testing::Values(TRotationCase{"FitsToTheByte", 0, false, TRecordOutcome::Appended},
                    TRotationCase{"OneByteOver", 1, false, TRecordOutcome::Rotated},
                    TRotationCase{"FarOver", 100'000, false, TRecordOutcome::Rotated},
                    TRotationCase{"OneByteOverWithTheOlderNameTaken", 1, true, TRecordOutcome::Restarted}),
    [](const testing::TestParamInfo<TRotationCase>& info) { return std::string(info.param.name); });

TEST_F(TaxSimHostileClientsTest, AFloodOfRequestsKeepsTwoBoundedFilesOfWholeRecords)
{
    EXPECT_EQ(TTaxSimConfig{}.recordFileLimit, 4 * 1024 * 1024) << "the size the README gives";
    constexpr qint64 limit = 4096;
    TTaxSimConfig config;
    config.recordFileLimit = limit;
    start(config);
    const QString log = server->RecordFile();
    const QString folder = QFileInfo(log).absolutePath();
    const int posts = 120;
    for (int i = 0; i < posts; ++i) {
        // Lines of several lengths, so that the files fill up at different points.
        const QByteArray pad((i % 7) * 37, 'p');
        ASSERT_TRUE(
            exchange(post("/", multipart({{"ACTION_CODE", "6058"}, {"seq", QByteArray::number(i)}, {"pad", pad}})))
                .startsWith("HTTP/1.1 200 "))
            << i;
        const QStringList files = recordFiles(folder);
        ASSERT_LE(files.size(), 2) << files.join(u' ').toStdString();
        for (const QString& name : files)
            ASSERT_LE(QFileInfo(QDir(folder).filePath(name)).size(), limit) << name.toStdString() << " after " << i;
    }
    ASSERT_EQ(recordFiles(folder), (QStringList{QStringLiteral("requests.log"), QStringLiteral("requests.log.1")}));

    // Read oldest first, the two files hold one run of whole records up to the last request.
    const QByteArray kept = fileBytes(log + QStringLiteral(".1")) + fileBytes(log);
    ASSERT_TRUE(fileBytes(log + QStringLiteral(".1")).endsWith('\n'));
    ASSERT_TRUE(kept.endsWith('\n'));
    const QStringList lines = QString::fromUtf8(kept).split(u'\n', Qt::SkipEmptyParts);
    const QRegularExpression record(
        QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3} \\| / \\| "
                       "ACTION_CODE=6058 \\| pad=p* \\| seq=(\\d+) \\| DATA= \\(0 bytes\\) \\| "
                       "reply=\\d+ \\| .+$"));
    QList<int> seqs;
    for (const QString& text : lines) {
        const auto m = record.match(text);
        ASSERT_TRUE(m.hasMatch()) << text.toStdString();
        seqs << m.captured(1).toInt();
    }
    ASSERT_GT(seqs.size(), 10);
    EXPECT_GT(seqs.first(), 0) << "the oldest went with the older rotations";
    for (int i = 1; i < seqs.size(); ++i)
        EXPECT_EQ(seqs[i], seqs[i - 1] + 1) << "no record lost or split between the files";
    EXPECT_EQ(seqs.last(), posts - 1);
}
