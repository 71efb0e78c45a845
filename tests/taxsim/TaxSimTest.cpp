#include "taxsim/TTaxSimArchive.h"
#include "taxsim/TTaxSimCipher.h"
#include "taxsim/TTaxSimData.h"
#include "taxsim/TTaxSimServer.h"

#include "host/services/THostServices.h"
#include "host/services/files/TCommonFunctions.h"
#include "host/services/files/THostKey.h"
#include "host/services/network/THttpClient.h"
#include "platform/Gbk.h"
#include "shell/intf/ExchangeLimits.h"
#include "tests/taxsim/TaxSimSampleData.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(data);
}

const QByteArray& DATA = taxsimtest::SAMPLE_DATA;

QByteArray beijingRequest(const QString& ticket)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<taxML xmlns=\"http://www.chinatax.gov.cn/"
                          "dataspec/\">\r\n<ticket>%1</ticket>\r\n</taxML>\r\n")
        .arg(ticket)
        .toUtf8();
}

QByteArray zhejiangRequest(const QString& name, const QString& password)
{
    const auto enc = [](const QString& s) { return QString::fromLatin1(gbk::fromUnicode(s).toBase64()); };
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<taxML>\r\n<name>%1</name><password>%2"
                          "</password><mobile></mobile>\r\n</taxML>\r\n")
        .arg(enc(name), enc(password))
        .toUtf8();
}

QByteArray baseDataRequest(const QString& nsrsbh)
{
    return gbk::fromUnicode(QStringLiteral("<?xml version=\"1.0\" encoding=\"GBK\" ?><DZSBB><QQKJYWRXX><BTXX "
                                           "KJYWRBM=\"%1\" KJYWRMC=\"\" SWDJZH=\"%1\" FFYF=\"202612\" QQRQ=\"\" "
                                           "WJLX=\"25\" FILEVERSION=\"3.1.0\" /></QQKJYWRXX></DZSBB>")
                                .arg(nsrsbh));
}

struct TReplyFile
{
    QString name;
    QByteArray data;
};

// The service on a temporary data folder, with the substitute host's key, client and helpers as
// the module's side of the exchange.
class TaxSimTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        THostServices::instance().Reset();
        THostServices::instance().Configure(dir.filePath(QStringLiteral("host")));
        keyFile = THostKey::fileNameIn(dir.filePath(QStringLiteral("host")));
        THostKey hostKey(keyFile);
        key = hostKey.Text();
        ASSERT_FALSE(key.isEmpty()) << hostKey.lastError().toStdString();
        writeFile(dataFolder() + QStringLiteral("/taxsim.ini"), DATA);
    }
    void TearDown() override
    {
        server.reset();
        THostServices::instance().Reset();
    }

    QString dataFolder() const { return dir.filePath(QStringLiteral("taxsim")); }
    QString work(const QString& name) const { return dir.filePath(QStringLiteral("work/") + name); }

    void start(int delayMs = 65000)
    {
        TTaxSimConfig config;
        config.dataFolder = dataFolder();
        config.keyFile = keyFile;
        config.delayMs = delayMs;
        server = std::make_unique<TTaxSimServer>(config);
        QString error;
        ASSERT_TRUE(server->Start(error)) << error.toStdString();
        ASSERT_GT(server->Port(), 0);
    }

    // Packs, enciphers and posts a request as the module does; the reply lands in response.
    bool post(const QString& code, const QByteArray& document, const QString& documentName,
              std::shared_ptr<THttpResponse>& response, bool encipher = true)
    {
        writeFile(work(documentName), document);
        TCommonFunctions common;
        QString data = work(documentName);
        if (encipher) {
            EXPECT_TRUE(common.CompressFile(work(documentName) + u'\n', work(QStringLiteral("Request.dat"))));
            EXPECT_TRUE(common.EncryptFile(work(QStringLiteral("Request.dat")),
                                           work(QStringLiteral("Request_Encrpt.dat")), key, 1));
            data = work(QStringLiteral("Request_Encrpt.dat"));
        }
        client.SetURL(nullptr, server->Url() + QStringLiteral("/"), server->Port(), 0, 0, 0);
        auto params = client.NewParams();
        params->AddField(QStringLiteral("cpbm"), QStringLiteral("QVHOST"));
        params->AddField(QStringLiteral("ACTION_CODE"), code);
        params->AddField(QStringLiteral("QVClient"), QStringLiteral("1"));
        params->AddFile(QStringLiteral("DATA"), data);
        response = std::dynamic_pointer_cast<THttpResponse>(client.NewResponse());
        return client.Post(params, response, 0);
    }

    static QString actionCode(const std::shared_ptr<THttpResponse>& response)
    {
        QString value;
        response->GetField(QStringLiteral("ACTION_CODE"), value);
        return value;
    }

    // The reply's files, deciphered with the mode when it is given.
    QList<TReplyFile> replyFiles(const std::shared_ptr<THttpResponse>& response, int mode)
    {
        QByteArray zip = response->body();
        if (mode >= 0) {
            QByteArray plain;
            if (!TTaxSimCipher::Decipher(zip, key, mode, plain))
                return {};
            zip = plain;
        }
        QList<TTaxSimArchive::Entry> entries;
        QString error;
        if (!TTaxSimArchive::Unpack(zip, entries, error))
            return {};
        QList<TReplyFile> files;
        for (const auto& e : entries)
            files.append({e.name, e.data});
        return files;
    }

    QTemporaryDir dir;
    QString keyFile;
    QString key;
    std::unique_ptr<TTaxSimServer> server;
    // Held by pointer: the client is a host object, shared as the host shares it.
    std::shared_ptr<THttpClient> clientObject = std::make_shared<THttpClient>();
    THttpClient& client = *clientObject;
};

TEST_F(TaxSimTest, TicketBecomesTheTaxpayerNumberInAPlainReply)
{
    start();
    std::shared_ptr<THttpResponse> response;
    ASSERT_TRUE(post(QStringLiteral("6058"), beijingRequest(QStringLiteral("BJ-TICKET-0001")),
                     QStringLiteral("TaxMLBw_BJDS_JY_6058_Request_V1.0.xml"), response))
        << client.lastError().toStdString();
    EXPECT_EQ(actionCode(response), QStringLiteral("6058"));
    const auto files = replyFiles(response, -1);
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(files[0].name, QStringLiteral("sb_head.xml"));
    const QString doc = QString::fromUtf8(files[0].data);
    EXPECT_TRUE(doc.contains(QStringLiteral("<sb:GGCWDM>7000</sb:GGCWDM>"))) << doc.toStdString();
    EXPECT_TRUE(doc.contains(QStringLiteral("<sb:NSRSBH>91110108MA01C6QX2H</sb:NSRSBH>"))) << doc.toStdString();

    const auto requests = server->Requests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].actionCode, QStringLiteral("6058"));
    EXPECT_EQ(requests[0].ticket, QStringLiteral("BJ-TICKET-0001"));
    EXPECT_EQ(requests[0].documentName, QStringLiteral("TaxMLBw_BJDS_JY_6058_Request_V1.0.xml"));
    EXPECT_EQ(requests[0].dataFileName, QStringLiteral("Request_Encrpt.dat"));
    // The record on disk shows the ticket masked, and only its owner may read it.
    const QByteArray record = readFile(server->RecordFile());
    EXPECT_TRUE(record.contains("ticket=BJ-T***14")) << record.toStdString();
    EXPECT_FALSE(record.contains("BJ-TICKET-0001"));
    EXPECT_EQ(QFileInfo(server->RecordFile()).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
}

TEST_F(TaxSimTest, UnknownTicketGetsTheReplysOwnErrorCode)
{
    start();
    std::shared_ptr<THttpResponse> response;
    ASSERT_TRUE(
        post(QStringLiteral("6058"), beijingRequest(QStringLiteral("NO-SUCH")), QStringLiteral("r.xml"), response));
    EXPECT_EQ(actionCode(response), QStringLiteral("6058"));
    const auto files = replyFiles(response, -1);
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(files[0].data.contains("<sb:GGCWDM>1001</sb:GGCWDM>"));
    EXPECT_TRUE(files[0].data.contains("<sb:NSRSBH></sb:NSRSBH>"));
}

TEST_F(TaxSimTest, AccountReplyIsEncipheredAndNamesTheTaxpayer)
{
    start();
    std::shared_ptr<THttpResponse> response;
    ASSERT_TRUE(post(QStringLiteral("6071"), zhejiangRequest(QStringLiteral("张三"), QStringLiteral("Zj-2026-pass")),
                     QStringLiteral("TaxMLBw_ZJDS_JY_6071_Request_V1.0.xml"), response));
    EXPECT_TRUE(replyFiles(response, -1).isEmpty()) << "not a plain zip";
    // The host's own decryption opens it, as the module's exchange will.
    writeFile(work(QStringLiteral("Response.dat")), response->body());
    TCommonFunctions common;
    ASSERT_TRUE(common.DecryptFile(work(QStringLiteral("Response.dat")), work(QStringLiteral("Response.zip")), 1, key));
    QString unpacked;
    ASSERT_TRUE(common.UnzipFile(work(QStringLiteral("Response.zip")), work(QStringLiteral("out")), unpacked));
    const QByteArray doc = readFile(work(QStringLiteral("out/jyjg.xml")));
    EXPECT_TRUE(doc.contains("<rtncode>0</rtncode>")) << doc.toStdString();
    EXPECT_TRUE(doc.contains("<nsrsbh>91330106MA2H0LQX3B</nsrsbh>"));
    ASSERT_EQ(server->Requests().size(), 1);
    EXPECT_EQ(server->Requests()[0].userName, QStringLiteral("张三"));

    ASSERT_TRUE(post(QStringLiteral("6071"), zhejiangRequest(QStringLiteral("张三"), QStringLiteral("wrong")),
                     QStringLiteral("r.xml"), response));
    const auto files = replyFiles(response, 1);
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(files[0].data.contains("<rtncode>1</rtncode>"));
    EXPECT_TRUE(files[0].data.contains("<rtnmesg>用户名或密码错误。</rtnmesg>"));
    EXPECT_FALSE(readFile(server->RecordFile()).contains("Zj-2026-pass"));
}

// A request document is read within the exchange's limits: one that inflates beyond them is
// refused with the reason, one at the limit is answered.
TEST_F(TaxSimTest, ARequestBeyondTheDocumentLimitIsRefused)
{
    start();
    const QByteArray request = beijingRequest(QStringLiteral("BJ-TICKET-0001"));
    const qsizetype padding = static_cast<qsizetype>(exchangelimits::MAX_DOCUMENT_BYTES) - request.size();
    std::shared_ptr<THttpResponse> response;
    ASSERT_TRUE(
        post(QStringLiteral("6058"), request + QByteArray(padding + 1, ' '), QStringLiteral("r.xml"), response));
    EXPECT_EQ(actionCode(response), QStringLiteral("9999"));
    EXPECT_TRUE(QString::fromUtf8(response->body()).startsWith(QStringLiteral("请求报文无法解压：")))
        << response->body().left(200).toStdString();

    ASSERT_TRUE(post(QStringLiteral("6058"), request + QByteArray(padding, ' '), QStringLiteral("r.xml"), response));
    EXPECT_EQ(actionCode(response), QStringLiteral("6058"));
}

// libxml2 checks each attribute of a tag against all before it: a 1 MiB request of one tag with
// 80,000 attributes held a worker for seconds. A tag with more than a document ever has is refused
// before it is parsed. The request's BTXX has seven of its own.
TEST_F(TaxSimTest, ARequestWithATagOfTooManyAttributesIsRefusedUnparsed)
{
    start();
    const auto crowded = [](int Count) {
        QByteArray more;
        for (int i = 0; i < Count; ++i)
            more += " a" + QByteArray::number(i) + "=\"\"";
        return baseDataRequest(QStringLiteral("91110105MA00B7N85B")).replace("<BTXX ", "<BTXX" + more + ' ');
    };
    struct TRow
    {
        int added;
        const char* code;
    };
    for (const TRow row : {TRow{exchangelimits::MAX_ATTRIBUTES - 7, "6002"},
                           TRow{exchangelimits::MAX_ATTRIBUTES - 6, "9999"}, TRow{80000, "9999"}}) {
        SCOPED_TRACE(row.added);
        std::shared_ptr<THttpResponse> response;
        ASSERT_TRUE(post(QStringLiteral("6002"), crowded(row.added), QStringLiteral("r.xml"), response, false));
        EXPECT_EQ(actionCode(response), QLatin1String(row.code));
        if (QLatin1String(row.code) == QLatin1String("9999")) {
            EXPECT_EQ(QString::fromUtf8(response->body()), QStringLiteral("请求报文格式错误。"));
        }
    }
}

TEST_F(TaxSimTest, BaseDataNamesTheCompanyByItsNewAndOldNumber)
{
    start();
    std::shared_ptr<THttpResponse> response;
    ASSERT_TRUE(post(QStringLiteral("6002"), baseDataRequest(QStringLiteral("91110105MA00B7N85B")),
                     QStringLiteral("6002_91110105MA00B7N85B_x.xml"), response, false));
    EXPECT_EQ(actionCode(response), QStringLiteral("6002"));
    const auto files = replyFiles(response, 0);
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(files[0].name, QStringLiteral("jbxx.xml"));
    const QString doc = gbk::toUnicode(files[0].data);
    EXPECT_TRUE(doc.startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"GBK\"?>")));
    EXPECT_TRUE(doc.contains(QStringLiteral("KJYWRBM=\"110105600123456\" SWDJZH=\"91110105MA00B7N85B\" "
                                            "DJXH=\"10111050000000000003\" KJYWRMC=\"北京朝阳商贸有限公司\"")))
        << doc.toStdString();
    ASSERT_EQ(server->Requests().size(), 1);
    EXPECT_EQ(server->Requests()[0].nsrsbh, QStringLiteral("91110105MA00B7N85B"));
    EXPECT_EQ(server->Requests()[0].period, QStringLiteral("202612"));

    // Asked by the old number, the same company answers.
    ASSERT_TRUE(post(QStringLiteral("6002"), baseDataRequest(QStringLiteral("110105600123456")),
                     QStringLiteral("r.xml"), response, false));
    EXPECT_EQ(replyFiles(response, 0).size(), 1);

    ASSERT_TRUE(post(QStringLiteral("6002"), baseDataRequest(QStringLiteral("91110000000000000X")),
                     QStringLiteral("r.xml"), response, false));
    EXPECT_EQ(actionCode(response), QStringLiteral("9999"));
    EXPECT_EQ(QString::fromUtf8(response->body()),
              QStringLiteral("未找到纳税人识别号为91110000000000000X的企业信息。"));
}

// What each failure does to the ticket exchange, as the module's side sees it.
struct TFailureCase
{
    const char* name;
    TTaxSimFailure failure;
};

class TaxSimFailureTest : public TaxSimTest, public ::testing::WithParamInterface<TFailureCase>
{
};

TEST_P(TaxSimFailureTest, TicketExchangeMisbehavesAsTold)
{
    const TTaxSimFailure failure = GetParam().failure;
    start(failure == TTaxSimFailure::Slow ? 3000 : 65000);
    client.setTimeouts(2000, 700);
    ASSERT_TRUE(server->SetFailure(failure));
    std::shared_ptr<THttpResponse> response;
    QElapsedTimer timer;
    timer.start();
    const bool posted = post(QStringLiteral("6058"), beijingRequest(QStringLiteral("BJ-TICKET-0001")),
                             QStringLiteral("r.xml"), response);
    const QString code = actionCode(response);
    const auto files = replyFiles(response, -1);
    const QByteArray reply = files.isEmpty() ? QByteArray() : files[0].data;
    switch (failure) {
    case TTaxSimFailure::Refuse: {
        EXPECT_FALSE(posted);
        client.TestConnection();
        EXPECT_NE(client.GetLastResult(), 0);
        ASSERT_TRUE(server->SetFailure(TTaxSimFailure::None));
        EXPECT_TRUE(post(QStringLiteral("6058"), beijingRequest(QStringLiteral("BJ-TICKET-0001")),
                         QStringLiteral("r.xml"), response))
            << "listens again on the same port";
        break;
    }
    case TTaxSimFailure::Slow:
        EXPECT_FALSE(posted);
        EXPECT_LT(timer.elapsed(), 2500) << "the client gave up before the answer";
        break;
    case TTaxSimFailure::Code9999:
        EXPECT_TRUE(posted);
        EXPECT_EQ(code, QStringLiteral("9999"));
        break;
    case TTaxSimFailure::NotArchive:
        EXPECT_TRUE(posted);
        EXPECT_TRUE(files.isEmpty());
        EXPECT_FALSE(response->body().startsWith("PK"));
        break;
    case TTaxSimFailure::TruncatedArchive: {
        EXPECT_TRUE(response->body().startsWith("PK"));
        EXPECT_TRUE(files.isEmpty());
        writeFile(work(QStringLiteral("cut.zip")), response->body());
        TCommonFunctions common;
        QString unpacked;
        EXPECT_FALSE(common.UnzipFile(work(QStringLiteral("cut.zip")), work(QStringLiteral("cut")), unpacked));
        break;
    }
    case TTaxSimFailure::NoReplyFile:
        ASSERT_EQ(files.size(), 1);
        EXPECT_EQ(files[0].name, QStringLiteral("readme.txt"));
        break;
    case TTaxSimFailure::ReplyNameCase:
        ASSERT_EQ(files.size(), 1);
        EXPECT_EQ(files[0].name, QStringLiteral("SB_HEAD.XML"));
        EXPECT_TRUE(reply.contains("7000"));
        break;
    case TTaxSimFailure::MalformedXml:
        EXPECT_TRUE(reply.contains("<unclosed"));
        EXPECT_FALSE(reply.contains("</sb:taxML>"));
        break;
    case TTaxSimFailure::WrongEncoding: {
        EXPECT_TRUE(reply.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
        auto utf8 = QStringDecoder(QStringDecoder::Utf8);
        const QString asUtf8 = utf8(reply);
        EXPECT_FALSE(asUtf8.isEmpty());
        EXPECT_TRUE(utf8.hasError()) << "the bytes are GBK";
        EXPECT_TRUE(gbk::toUnicode(reply).contains(QStringLiteral("成功")));
        break;
    }
    case TTaxSimFailure::ErrorCode:
        EXPECT_TRUE(reply.contains("<sb:GGCWDM>2001</sb:GGCWDM>"));
        EXPECT_TRUE(QString::fromUtf8(reply).contains(QStringLiteral("<sb:GGCWXX>系统繁忙，请稍后再试。</sb:GGCWXX>")));
        break;
    case TTaxSimFailure::HostileActionCode:
        EXPECT_EQ(code, QStringLiteral("../x"));
        break;
    case TTaxSimFailure::HostileEntry: {
        ASSERT_EQ(files.size(), 2);
        EXPECT_EQ(files[1].name, QStringLiteral("../evil"));
        // The host refuses the archive whole and writes nothing beside the folder.
        writeFile(work(QStringLiteral("evil.zip")), response->body());
        TCommonFunctions common;
        QString unpacked;
        EXPECT_FALSE(common.UnzipFile(work(QStringLiteral("evil.zip")), work(QStringLiteral("in/")), unpacked));
        EXPECT_FALSE(QFileInfo::exists(work(QStringLiteral("evil"))));
        break;
    }
    case TTaxSimFailure::None:
        break;
    }
    if (failure != TTaxSimFailure::Refuse && failure != TTaxSimFailure::Slow) {
        ASSERT_EQ(server->Requests().size(), 1);
        EXPECT_TRUE(server->Requests()[0].outcome.contains(TTaxSimServer::FailureName(failure)) || code == "9999")
            << server->Requests()[0].outcome.toStdString();
    }
}

const TFailureCase FAILURES[] = {
    {"Refuse", TTaxSimFailure::Refuse},
    {"Slow", TTaxSimFailure::Slow},
    {"Code9999", TTaxSimFailure::Code9999},
    {"NotArchive", TTaxSimFailure::NotArchive},
    {"TruncatedArchive", TTaxSimFailure::TruncatedArchive},
    {"NoReplyFile", TTaxSimFailure::NoReplyFile},
    {"ReplyNameCase", TTaxSimFailure::ReplyNameCase},
    {"MalformedXml", TTaxSimFailure::MalformedXml},
    {"WrongEncoding", TTaxSimFailure::WrongEncoding},
    {"ErrorCode", TTaxSimFailure::ErrorCode},
    {"HostileActionCode", TTaxSimFailure::HostileActionCode},
    {"HostileEntry", TTaxSimFailure::HostileEntry},
};

INSTANTIATE_TEST_SUITE_P(Failures, TaxSimFailureTest, ::testing::ValuesIn(FAILURES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TaxSimTest, KeyFileMustBeTheOwnersAlone)
{
    struct Case
    {
        const char* name;
        QByteArray content;
        mode_t mode;
        bool loads;
    };
    const QByteArray hex(64, 'a');
    const Case cases[] = {
        {"owner only", hex + '\n', 0600, true},          {"no line break", hex, 0400, true},
        {"group may read", hex + '\n', 0640, false},     {"anyone may read", hex + '\n', 0644, false},
        {"too short", QByteArray(63, 'a'), 0600, false}, {"not hex", QByteArray(64, 'g'), 0600, false},
        {"two lines", hex + "\n\n", 0600, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = dir.filePath(QStringLiteral("k.key"));
        QFile::remove(file);
        writeFile(file, c.content);
        ::chmod(QFile::encodeName(file).constData(), c.mode);
        QString text;
        QString error;
        EXPECT_EQ(TTaxSimCipher::LoadKeyFile(file, text, error), c.loads) << error.toStdString();
        EXPECT_EQ(text.isEmpty(), !c.loads);
        EXPECT_FALSE(error.contains(QString::fromLatin1(hex))) << "the error shows no key";
    }
    QString text;
    QString error;
    EXPECT_FALSE(TTaxSimCipher::LoadKeyFile(dir.filePath(QStringLiteral("absent.key")), text, error));

    // Without a usable key the service does not start.
    TTaxSimConfig config;
    config.dataFolder = dataFolder();
    config.keyFile = dir.filePath(QStringLiteral("absent.key"));
    TTaxSimServer noKey(config);
    EXPECT_FALSE(noKey.Start(error));
    EXPECT_FALSE(noKey.IsListening());
}

TEST_F(TaxSimTest, DataFileMistakesNameTheirLine)
{
    struct Case
    {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"name = x\n", "line 1: a value before the first section"},
        {"# fine\n[company 1]\n[company 1]\n", "line 3: company 1 is there twice"},
        {"[firm 1]\n", "line 1: unknown section \"firm\""},
        {"[ticket T]\nowner = x\n", "line 2: unknown name \"owner\" here"},
        {"[account]\n", "line 1: \"[account]\" names no number, ticket or user"},
        {"[company 1\n", "line 1: a section line ends with \"]\""},
        {"[company 1]\nname\n", "line 2: expected \"name = value\""},
        {"[account a]\npassword = Zj-2026-pass\n",
         "line 2: a password is kept only as its hash: write \"password-hash = \" and what qvtaxsim --hash-password "
         "writes (the service does so when it starts)"},
        {"[account a]\npassword-hash = Zj-2026-pass\n",
         "line 2: \"password-hash\" takes what qvtaxsim --hash-password writes"},
    };
    for (const Case& c : cases) {
        TTaxSimData data;
        QString error;
        EXPECT_FALSE(TTaxSimData::Parse(QByteArray(c.text), data, error)) << c.text;
        EXPECT_EQ(error, QString::fromUtf8(c.error)) << c.text;
    }
    TTaxSimData sample;
    QString error;
    ASSERT_TRUE(TTaxSimData::Parse(TTaxSimData::SampleText(), sample, error)) << error.toStdString();
    EXPECT_EQ(sample.NsrsbhOfTicket(QStringLiteral("BJ-TICKET-0001")), QStringLiteral("91110108MA01C6QX2H"));
    EXPECT_EQ(sample.CompaniesFor(QStringLiteral("110105600123456")).size(), 1);
    EXPECT_TRUE(sample.EncipheredReply(QStringLiteral("6071")));
    EXPECT_FALSE(sample.EncipheredReply(QStringLiteral("6058")));

    // A missing data file is written from the sample when the service starts.
    QFile::remove(dataFolder() + QStringLiteral("/taxsim.ini"));
    start();
    EXPECT_EQ(readFile(server->DataFile()), TTaxSimData::SampleText());
}

TEST_F(TaxSimTest, ProgramSaysHowToUseIt)
{
    QProcess program;
    program.start(QCoreApplication::applicationDirPath() + QStringLiteral("/qvtaxsim"), {QStringLiteral("--help")});
    ASSERT_TRUE(program.waitForFinished(10000));
    const QString help = QString::fromUtf8(program.readAllStandardOutput());
    EXPECT_EQ(program.exitCode(), 0);
    for (const char* word : {"--data", "--key-file", "--port", "--fail", "--delay-ms", "hostile-entry", "--service-url",
                             "--qr-lifetime", "--hash-password"})
        EXPECT_TRUE(help.contains(QLatin1String(word))) << word;
}

TEST_F(TaxSimTest, ProgramServesUntilTerminated)
{
    QProcess program;
    program.start(QCoreApplication::applicationDirPath() + QStringLiteral("/qvtaxsim"),
                  {QStringLiteral("--data"), dataFolder(), QStringLiteral("--key-file"), keyFile});
    ASSERT_TRUE(program.waitForStarted(10000));
    ASSERT_TRUE(program.waitForReadyRead(10000)) << program.readAllStandardError().toStdString();
    const QString line = QString::fromUtf8(program.readLine()).trimmed();
    static const QRegularExpression serving(
        QStringLiteral("^qvtaxsim: serving (http://127\\.0\\.0\\.1:(\\d+))/ from "));
    const auto m = serving.match(line);
    ASSERT_TRUE(m.hasMatch()) << line.toStdString();

    client.SetURL(nullptr, m.captured(1) + QStringLiteral("/"), m.captured(2).toInt(), 0, 0, 0);
    writeFile(work(QStringLiteral("r.xml")), beijingRequest(QStringLiteral("BJ-TICKET-0001")));
    TCommonFunctions common;
    ASSERT_TRUE(common.CompressFile(work(QStringLiteral("r.xml")), work(QStringLiteral("r.dat"))));
    ASSERT_TRUE(common.EncryptFile(work(QStringLiteral("r.dat")), work(QStringLiteral("r_Encrpt.dat")), key, 1));
    auto params = client.NewParams();
    params->AddField(QStringLiteral("ACTION_CODE"), QStringLiteral("6058"));
    params->AddFile(QStringLiteral("DATA"), work(QStringLiteral("r_Encrpt.dat")));
    auto response = std::dynamic_pointer_cast<THttpResponse>(client.NewResponse());
    ASSERT_TRUE(client.Post(params, response, 0)) << client.lastError().toStdString();
    EXPECT_EQ(actionCode(response), QStringLiteral("6058"));

    program.terminate();
    ASSERT_TRUE(program.waitForFinished(10000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_TRUE(readFile(dataFolder() + QStringLiteral("/requests.log")).contains("ticket=BJ-T***14"));
}

} // namespace
