#include "taxsim/TTaxSimData.h"
#include "taxsim/TTaxSimIdentity.h"
#include "taxsim/TTaxSimServer.h"

#include "host/services/files/THostKey.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

#include <atomic>
#include <mutex>

// The system's cpp-httplib is a compiled library built with these; its classes' layout depends on them.
#define CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_ZLIB_SUPPORT
#define CPPHTTPLIB_BROTLI_SUPPORT
#include <httplib.h>

#include <gtest/gtest.h>

namespace {

// The service on a temporary data folder that starts from its sample data, talked to as a
// browser and the mobile app would: plain GET and url-encoded POST requests.
class TaxSimIdentityTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        const QString keyFile = THostKey::fileNameIn(dir.filePath(QStringLiteral("host")));
        THostKey key(keyFile);
        ASSERT_FALSE(key.Text().isEmpty()) << key.lastError().toStdString();
        TTaxSimConfig config;
        config.dataFolder = dir.filePath(QStringLiteral("taxsim"));
        config.keyFile = keyFile;
        server = std::make_unique<TTaxSimServer>(config);
        QString error;
        ASSERT_TRUE(server->Start(error)) << error.toStdString();
        client = std::make_unique<httplib::Client>("127.0.0.1", server->Port());
    }

    QJsonObject postJson(const char* path, const httplib::Params& form)
    {
        const auto res = client->Post(path, form);
        if (!res || res->status != 200)
            return {};
        return QJsonDocument::fromJson(QByteArray::fromStdString(res->body)).object();
    }

    QTemporaryDir dir;
    std::unique_ptr<TTaxSimServer> server;
    std::unique_ptr<httplib::Client> client;
};

} // namespace

TEST_F(TaxSimIdentityTest, TheDataFileHoldsNoClearPasswordYetItsAccountLogsIn)
{
    QFile data(server->DataFile());
    ASSERT_TRUE(data.open(QIODevice::ReadOnly));
    const QByteArray text = data.readAll();
    // The sample's account and password are those the README names.
    EXPECT_TRUE(text.contains("[account zjuser01]"));
    EXPECT_TRUE(text.contains("password-hash = $argon2id$"));
    EXPECT_FALSE(text.contains("Zj-2026-pass"));

    const auto answer = [this](const char* account, const char* password) {
        return postJson("/identity/account-login", {{"account", account}, {"password", password}});
    };
    EXPECT_EQ(answer("zjuser01", "Zj-2026-pass").value(QStringLiteral("code")).toInt(-9), 0);
    const QJsonObject wrong = answer("zjuser01", "zj-2026-pass");
    EXPECT_EQ(wrong.value(QStringLiteral("code")).toInt(-9), 1);
    EXPECT_EQ(wrong.value(QStringLiteral("message")).toString(), QStringLiteral("账号或密码错误，请重新输入。"));
    EXPECT_EQ(answer("nobody", "Zj-2026-pass"), wrong) << "an unknown account answers as a wrong password does";

    // The record shows the account masked and never the password.
    QFile record(server->RecordFile());
    ASSERT_TRUE(record.open(QIODevice::ReadOnly));
    const QByteArray lines = record.readAll();
    EXPECT_TRUE(lines.contains("user=zjus***8")) << lines.toStdString();
    EXPECT_FALSE(lines.contains("Zj-2026-pass"));
}

TEST_F(TaxSimIdentityTest, AnOlderDataFilesClearPasswordsBecomeHashesAtTheStart)
{
    server.reset();
    QFile data(dir.filePath(QStringLiteral("taxsim/taxsim.ini")));
    ASSERT_TRUE(data.open(QIODevice::WriteOnly | QIODevice::Truncate));
    data.write("[account zjuser01]\npassword = Zj-2026-pass\nnsrsbh = 91330106MA2H0LQX3B\n[ticket T]\npassword = x\n");
    data.close();
    TTaxSimConfig config;
    config.dataFolder = dir.filePath(QStringLiteral("taxsim"));
    config.keyFile = THostKey::fileNameIn(dir.filePath(QStringLiteral("host")));
    TTaxSimServer again(config);
    QString error;
    // Only an account's password is one: the ticket's stray line is still a mistake.
    EXPECT_FALSE(again.Start(error));
    EXPECT_TRUE(error.endsWith(QStringLiteral("line 5: unknown name \"password\" here"))) << error.toStdString();

    ASSERT_TRUE(data.open(QIODevice::WriteOnly | QIODevice::Truncate));
    data.write("[account zjuser01]\npassword = Zj-2026-pass\nnsrsbh = 91330106MA2H0LQX3B\n");
    data.close();
    ASSERT_TRUE(again.Start(error)) << error.toStdString();
    ASSERT_TRUE(data.open(QIODevice::ReadOnly));
    const QByteArray text = data.readAll();
    EXPECT_FALSE(text.contains("Zj-2026-pass")) << text.toStdString();
    EXPECT_TRUE(text.startsWith("[account zjuser01]\npassword-hash = $argon2id$")) << text.toStdString();
    EXPECT_EQ(data.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
    TTaxSimData parsed;
    ASSERT_TRUE(TTaxSimData::Parse(text, parsed, error)) << error.toStdString();
    EXPECT_EQ(parsed.NsrsbhOfAccount(QStringLiteral("zjuser01"), QStringLiteral("Zj-2026-pass")),
              QStringLiteral("91330106MA2H0LQX3B"));
}

TEST_F(TaxSimIdentityTest, TheProgramHashesAPasswordForTheDataFile)
{
    QProcess program;
    program.start(QCoreApplication::applicationDirPath() + QStringLiteral("/qvtaxsim"),
                  {QStringLiteral("--hash-password")});
    ASSERT_TRUE(program.waitForStarted(10000));
    program.write("Sm-2026-login\n");
    program.closeWriteChannel();
    ASSERT_TRUE(program.waitForFinished(20000));
    EXPECT_EQ(program.exitCode(), 0);
    const QByteArray line = program.readAllStandardOutput().trimmed();
    ASSERT_TRUE(line.startsWith("password-hash = $argon2id$")) << line.toStdString();
    EXPECT_FALSE(line.contains("Sm-2026-login"));

    TTaxSimData parsed;
    QString error;
    ASSERT_TRUE(TTaxSimData::Parse("[account 13800000000]\n" + line + '\n', parsed, error)) << error.toStdString();
    EXPECT_NE(parsed.CheckAccount(QStringLiteral("13800000000"), QStringLiteral("Sm-2026-login")), nullptr);
    EXPECT_EQ(parsed.CheckAccount(QStringLiteral("13800000000"), QStringLiteral("Sm-2026-logi")), nullptr);
    EXPECT_EQ(parsed.NsrsbhOfAccount(QStringLiteral("13800000000"), QStringLiteral("Sm-2026-login")), QString())
        << "an account for the log-in only stands for no company";
}

TEST_F(TaxSimIdentityTest, ABrowserConfirmsACodeByItsAddress)
{
    const QJsonObject code = postJson("/identity/qrcode", {{"QVClient", "1"}});
    ASSERT_EQ(code.value(QStringLiteral("code")).toInt(-9), 0);
    EXPECT_EQ(code.value(QStringLiteral("lifetime")).toInt(), 180);
    const QString id = code.value(QStringLiteral("id")).toString();
    const QUrl url(code.value(QStringLiteral("url")).toString());
    EXPECT_EQ(url.toString(), server->Url() + QStringLiteral("/identity/qrcode/confirm?id=") + id);
    const auto state = [&] {
        return postJson("/identity/qrcode/state", {{"id", id.toStdString()}}).value(QStringLiteral("state")).toString();
    };
    EXPECT_EQ(state(), QStringLiteral("waiting"));

    const auto page = client->Get((url.path() + u'?' + url.query()).toStdString());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_EQ(page->get_header_value("Content-Type"), "text/html; charset=utf-8");
    EXPECT_NE(page->body.find("已确认登录"), std::string::npos);
    EXPECT_EQ(state(), QStringLiteral("confirmed"));

    // A form post of the app does the same for a second code; an unknown code is not found.
    const QString second = postJson("/identity/qrcode", {{"QVClient", "1"}}).value(QStringLiteral("id")).toString();
    const auto posted = client->Post("/identity/qrcode/confirm", httplib::Params{{"id", second.toStdString()}});
    ASSERT_TRUE(posted);
    EXPECT_EQ(posted->status, 200);
    EXPECT_EQ(postJson("/identity/qrcode/state", {{"id", second.toStdString()}}).value(QStringLiteral("state")),
              QStringLiteral("confirmed"));
    const QJsonObject unknown = postJson("/identity/qrcode/state", {{"id", "0123"}});
    EXPECT_EQ(unknown.value(QStringLiteral("code")).toInt(-9), 1);
    EXPECT_EQ(client->Get("/identity/qrcode/confirm?id=0123")->status, 404);
}

TEST_F(TaxSimIdentityTest, ACodeExpiresAfterItsLifetime)
{
    qint64 now = 1'800'000'000'000;
    server->SetClock([&now] { return now; });
    server->SetQRCodeLifetime(30);
    const QString id = postJson("/identity/qrcode", {{"QVClient", "1"}}).value(QStringLiteral("id")).toString();
    const auto state = [&] {
        return postJson("/identity/qrcode/state", {{"id", id.toStdString()}}).value(QStringLiteral("state")).toString();
    };
    now += 29'999;
    EXPECT_EQ(state(), QStringLiteral("waiting"));
    now += 1;
    EXPECT_EQ(state(), QStringLiteral("expired"));
    EXPECT_EQ(client->Get(("/identity/qrcode/confirm?id=" + id).toStdString())->status, 410);
    EXPECT_EQ(state(), QStringLiteral("expired"));
}

TEST_F(TaxSimIdentityTest, TheWebPagesOfTheClientsLinksAreServed)
{
    const struct
    {
        const char* path;
        const char* title;
    } pages[] = {{"/wjmm.html", "找回密码"}, {"/yhzc.html", "用户注册"}, {"/download.html", "手机端下载"}};
    for (const auto& p : pages) {
        const auto res = client->Get(p.path);
        ASSERT_TRUE(res) << p.path;
        EXPECT_EQ(res->status, 200) << p.path;
        EXPECT_EQ(res->get_header_value("Content-Type"), "text/html; charset=utf-8") << p.path;
        EXPECT_NE(res->body.find(std::string("<title>") + p.title + "</title>"), std::string::npos) << p.path;
    }
    EXPECT_EQ(client->Get("/nothing.html")->status, 404);
}

TEST_F(TaxSimIdentityTest, AnUnknownAccountCostsTheSameHashAsAKnownOne)
{
    std::mutex lock;
    QList<QByteArray> hashes;
    const TTaxSimData::PasswordCheck counting = [&](const QByteArray& hash, const QByteArray& password) {
        {
            std::lock_guard guard(lock);
            hashes.append(hash);
        }
        return TTaxSimData::VerifyPassword(hash, password);
    };
    server->SetPasswordCheck(counting);
    TTaxSimData sample;
    QString error;
    ASSERT_TRUE(TTaxSimData::Parse(TTaxSimData::SampleText(), sample, error)) << error.toStdString();
    const QByteArray accountHash = sample.accounts.value(0).passwordHash.toLatin1();
    ASSERT_TRUE(accountHash.startsWith("$argon2id$"));
    // "$argon2id$v=19$m=65536,t=2,p=1$salt$hash": all but the salt and the hash.
    const auto parameters = [](const QByteArray& hash) { return hash.split('$').mid(0, 4); };

    struct Case
    {
        const char* name;
        QByteArray account;
        const char* password;
        int code;
        int checks;
        bool againstTheAccount; // the account's own hash; otherwise one with the same parameters
    };
    const Case cases[] = {
        {"known, right password", "zjuser01", "Zj-2026-pass", 0, 1, true},
        {"known, wrong password", "zjuser01", "zj-2026-pass", 1, 1, true},
        {"unknown", "zjuser02", "Zj-2026-pass", 1, 1, false},
        {"unknown and long", QByteArray(300, 'z'), "x", 1, 1, false},
        {"no password", "zjuser02", "", 1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hashes.clear();
        const QJsonObject reply =
            postJson("/identity/account-login", {{"account", c.account.toStdString()}, {"password", c.password}});
        EXPECT_EQ(reply.value(QStringLiteral("code")).toInt(-9), c.code);
        std::lock_guard guard(lock);
        ASSERT_EQ(hashes.size(), c.checks);
        if (c.checks == 0)
            continue;
        EXPECT_EQ(hashes[0] == accountHash, c.againstTheAccount);
        EXPECT_EQ(parameters(hashes[0]), parameters(accountHash));
        EXPECT_EQ(parameters(hashes[0]).size(), 4);
    }

    // The account exchange (6071) checks the same way.
    hashes.clear();
    EXPECT_TRUE(sample.NsrsbhOfAccount(QStringLiteral("zjuser02"), QStringLiteral("Zj-2026-pass"), counting).isEmpty());
    ASSERT_EQ(hashes.size(), 1);
    EXPECT_EQ(parameters(hashes[0]), parameters(accountHash));
    // And it is shaped as the account's: a salt and a hash of the same lengths.
    const QList<QByteArray> dummy = hashes[0].split('$');
    const QList<QByteArray> real = accountHash.split('$');
    ASSERT_EQ(dummy.size(), real.size());
    EXPECT_EQ(dummy.last().size(), real.last().size());
    EXPECT_EQ(dummy[dummy.size() - 2].size(), real[real.size() - 2].size());
}

TEST_F(TaxSimIdentityTest, AFullServiceForgetsCodesPastTheirLifetimeAndOtherwiseRefusesANewOne)
{
    std::atomic<qint64> now = 1'800'000'000'000;
    server->SetClock([&now] { return now.load(); });
    server->SetQRCodeLifetime(60);
    const auto issue = [this] { return postJson("/identity/qrcode", {{"QVClient", "1"}}); };
    const auto state = [this](const QString& id) {
        const QJsonObject reply = postJson("/identity/qrcode/state", {{"id", id.toStdString()}});
        return reply.value(QStringLiteral("code")).toInt(-9) == 0 ? reply.value(QStringLiteral("state")).toString()
                                                                  : QStringLiteral("unknown");
    };
    const auto codeOf = [](const QJsonObject& reply) { return reply.value(QStringLiteral("code")).toInt(-9); };

    // Ten codes half a lifetime older than the rest, which fill the service to its limit.
    QStringList early, late;
    for (int i = 0; i < 10; ++i)
        early << issue().value(QStringLiteral("id")).toString();
    now += 30'000;
    for (int i = int(early.size()); i < TTaxSimIdentity::CodeLimit; ++i) {
        const QJsonObject reply = issue();
        ASSERT_EQ(codeOf(reply), 0) << "code " << i + 1 << " of " << TTaxSimIdentity::CodeLimit;
        late << reply.value(QStringLiteral("id")).toString();
    }
    ASSERT_EQ(early.size() + late.size(), TTaxSimIdentity::CodeLimit);

    // One more is refused, and no code already shown is dropped for it.
    const QJsonObject refused = issue();
    EXPECT_EQ(codeOf(refused), 1);
    EXPECT_EQ(refused.value(QStringLiteral("message")).toString().toStdString(), "二维码请求过多，请稍后再试。");
    EXPECT_FALSE(refused.contains(QStringLiteral("id")));
    EXPECT_EQ(state(early.first()), QStringLiteral("waiting"));
    EXPECT_EQ(client->Get(("/identity/qrcode/confirm?id=" + early.first()).toStdString())->status, 200);
    EXPECT_EQ(client->Get(("/identity/qrcode/confirm?id=" + late.first()).toStdString())->status, 200);

    // The early codes' lifetime ends, the confirmed one's too: they make room for ten new ones,
    // and the eleventh is refused again, the later codes being kept.
    now += 29'999;
    EXPECT_EQ(codeOf(issue()), 1) << "a code a millisecond short of its lifetime is kept";
    now += 1;
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(codeOf(issue()), 0) << "new code " << i + 1 << " after the early ones' lifetime";
    EXPECT_EQ(codeOf(issue()), 1) << "only codes whose lifetime is over make room";
    EXPECT_EQ(state(early.first()), QStringLiteral("unknown"));
    EXPECT_EQ(state(early.last()), QStringLiteral("unknown"));
    EXPECT_EQ(state(late.first()), QStringLiteral("confirmed"));
    EXPECT_EQ(state(late.last()), QStringLiteral("waiting"));
}
