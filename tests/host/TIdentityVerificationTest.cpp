/*
 * Tests logging in by account and by QR code, from the parameter object over HTTP to a service and
 * back into the parameter's state and the last error. The first fixture starts taxsim on loopback
 * and makes it the platform manager's default service address; the second puts a scripted service
 * there that sends oversized answers. Both take the identity service after the host session is set
 * up and let go of it before the session is torn down. taxsim's clock is a variable of the
 * fixture, so expiry is tested without waiting.
 */
#include "tests/host/HostSession.h"

#include "host/services/TErrorInfo.h"
#include "host/services/config/TSysConfig.h"
#include "host/services/files/THostKey.h"
#include "host/services/identity/TIdentityParam.h"
#include "host/services/identity/TIdentityVerification.h"
#include "host/services/store/TPlatformManager.h"
#include "platform/TClock.h"
#include "taxsim/TTaxSimIdentity.h"
#include "taxsim/TTaxSimServer.h"

#include "shell/intf/f_CommonIntf.h"
#include "tests/common/TestSupport.h"
#include "tests/taxsim/FakeTaxService.h"
#include "tests/taxsim/TaxSimOnHost.h"

#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QTest>
#include <QUrl>
#include <QUrlQuery>

#include <qrencode.h>

#include <atomic>
#include <stop_token>
#include <thread>

namespace {

// An account of taxsim's data file; the file holds only the hash of "Sm-2026-login".
const QByteArray TAXSIM_DATA = QByteArrayLiteral(
    "[account 110101199001011234]\n"
    "password-hash = "
    "$argon2id$v=19$m=65536,t=2,p=1$PC5ljSsB/xoq8ut3ytSRyQ$ZvHB8uuBnppy5GOpYZPEg3w6mf8YRKF3TxrvUa736dU\n");
const QString ACCOUNT = QStringLiteral("110101199001011234");
const QString PASSWORD = QStringLiteral("Sm-2026-login");

// The substitute host with taxsim on loopback as its service address.
class TIdentityVerificationTest : public HostSession
{
protected:
    void SetUp() override
    {
        HostSession::SetUp();
        // Checked first because taxsim is started with this key's file.
        ASSERT_FALSE(access->HostKey()->Text().isEmpty());
        TTaxSimConfig config;
        config.qrCodeLifetime = 120;
        taxsim = taxsimtest::StartTaxSim(dir.filePath(QStringLiteral("taxsim")), TAXSIM_DATA,
                                         access->HostKey()->fileName(), config);
        ASSERT_TRUE(taxsim->IsListening());
        taxsim->SetClock([this] { return now.load(); });
        // The port is known only once taxsim listens, so the address can be set no earlier.
        access->PlatformManager()->SetDefaultServiceAddress(QStringLiteral("http://127.0.0.1"), taxsim->Port());
        identity = THostServices::instance().IdentityVerification();
        ASSERT_NE(identity, nullptr);
    }
    // SetUp may have stopped at a failed assertion before taxsim existed, hence the check. Both
    // the service reference and taxsim go before the session they were set up on.
    void TearDown() override
    {
        identity.reset();
        if (taxsim)
            taxsim->Stop();
        HostSession::TearDown();
    }

    // What the mobile app (or a browser on this machine) sends: a GET of the address.
    static int get(const QString& url) { return testsupport::httpGet(url); }

    // taxsim's time in milliseconds, moved by hand in the expiry test. Atomic because taxsim reads
    // it through the callback given in SetUp, possibly on another thread than the test's.
    std::atomic<qint64> now{1'800'000'000'000};
    std::unique_ptr<TTaxSimServer> taxsim;
    std::shared_ptr<TIdentityVerification> identity;
};

// One attempt to log in and what must follow. asked is false where the host refuses by itself:
// without an account or a password no request may reach taxsim.
struct TAccountCase
{
    const char* name;
    QString account;
    QString password;
    qint32 result;
    QString message; // the last error's text afterwards
    bool asked; // whether taxsim was asked
};

class TAccountLogin : public TIdentityVerificationTest, public ::testing::WithParamInterface<TAccountCase>
{
};

// gtest finds this function through the type's namespace, so it stands beside the type. Without it
// a failing case would be printed as raw bytes.
void PrintTo(const TAccountCase& c, std::ostream* os)
{
    *os << c.name;
}

// A wrong password and an unknown account give the same message, so the answer does not reveal
// which accounts exist. The row with spaces shows that the account is trimmed before it is judged.
const TAccountCase accountCases[] = {
    {"RightPassword", ACCOUNT, PASSWORD, 0, QString(), true},
    {"AccountWithSpacesAround", u' ' + ACCOUNT + u' ', PASSWORD, 0, QString(), true},
    {"WrongPassword", ACCOUNT, QStringLiteral("Sm-2026-logon"), 1, QStringLiteral("账号或密码错误，请重新输入。"),
     true},
    {"UnknownAccount", QStringLiteral("110101199001019999"), PASSWORD, 1,
     QStringLiteral("账号或密码错误，请重新输入。"), true},
    {"NoAccount", QString(), PASSWORD, 1, QStringLiteral("请输入登录账号。"), false},
    {"NoPassword", ACCOUNT, QString(), 1, QStringLiteral("请输入密码。"), false},
};

} // namespace

TEST_P(TAccountLogin, TaxsimJudgesTheAccountAndThePasswordIsNotKept)
{
    const auto& c = GetParam();
    auto param = std::dynamic_pointer_cast<TIdentityParam>(identity->GetAccountParam());
    ASSERT_NE(param, nullptr);
    param->SetAccount(c.account);
    param->SetPassword(c.password);
    // 0 is a log-in, 1 a refusal, whether by taxsim or by the host itself. A success leaves the
    // last error's text empty.
    EXPECT_EQ(identity->AccountLogin(param, nullptr), c.result);
    EXPECT_EQ(identity->GetLastError()->GetMessage(), c.message);
    EXPECT_FALSE(param->hasPassword()) << "the attempt takes the password out of the parameter";
    EXPECT_EQ(param->GetState(), 0) << "the account parameter keeps state 0";
    EXPECT_EQ(taxsim->Requests().size(), c.asked ? 1 : 0);
    // Neither side writes the password anywhere: not the host's files, nor taxsim's record.
    if (!c.password.isEmpty()) {
        // The case without a password is left out, since an empty search text would match whatever
        // it is compared with.
        EXPECT_EQ(filesContaining(c.password.toUtf8()), QStringList());
    }
}

// The case names become part of the test names, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Table, TAccountLogin, ::testing::ValuesIn(accountCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TIdentityVerificationTest, AServiceOutOfReachIsAFailureWithItsReason)
{
    taxsim->Stop();
    auto param = identity->GetAccountParam();
    param->SetAccount(ACCOUNT);
    param->SetPassword(PASSWORD);
    // -1 means that no judgement was obtained at all, as against 1 for a log-in that was refused.
    EXPECT_EQ(identity->AccountLogin(param, nullptr), -1);
    EXPECT_TRUE(identity->GetLastError()->GetMessage().startsWith(QStringLiteral("连接税务局服务失败：")))
        << identity->GetLastError()->GetMessage().toStdString();
    auto qr = identity->GetQRCodeParam();
    EXPECT_FALSE(identity->AcquireQRCode(qr));
    // 0 is the state of an untouched parameter and 1 that of a code waiting to be confirmed; a
    // failed request must look like neither.
    EXPECT_NE(qr->GetState(), 0);
    EXPECT_NE(qr->GetState(), 1);
    EXPECT_TRUE(qr->GetQRImage().isEmpty());
    // Another kind of parameter is refused, not sent.
    EXPECT_FALSE(identity->AcquireQRCode(identity->GetAccountParam()));
    EXPECT_EQ(identity->AccountLogin(identity->GetQRCodeParam(), nullptr), -1);
}

TEST_F(TIdentityVerificationTest, AQRCodeWaitsUntilTheAppConfirmsIt)
{
    auto param = std::dynamic_pointer_cast<TIdentityParam>(identity->GetQRCodeParam());
    ASSERT_NE(param, nullptr);
    EXPECT_EQ(param->GetState(), 0);
    ASSERT_TRUE(identity->AcquireQRCode(param)) << identity->GetLastError()->GetMessage().toStdString();
    EXPECT_EQ(param->GetState(), 1);

    // The confirmation address lies on taxsim and names the code.
    const QString url = param->confirmUrl();
    const QUrl u(url);
    EXPECT_EQ(u.scheme() + QStringLiteral("://") + u.authority(), taxsim->Url());
    EXPECT_EQ(u.path(), QStringLiteral("/identity/qrcode/confirm"));
    EXPECT_EQ(QUrlQuery(u).queryItemValue(QStringLiteral("id")), param->codeId());
    EXPECT_EQ(param->codeId().size(), 32);
    EXPECT_EQ(identity->LastConfirmUrl(), url);

    // The image is a PNG of the QR symbol of that address (8-bit, level L), module by module.
    const QByteArray png = param->GetQRImage();
    ASSERT_TRUE(png.startsWith("\x89PNG\r\n\x1a\n"));
    const QImage image = QImage::fromData(png, "PNG").convertToFormat(QImage::Format_Grayscale8);
    ASSERT_FALSE(image.isNull());
    const QByteArray text = url.toUtf8();
    // Encodes the address a second time, independently of the image. Version 0 lets libqrencode
    // take the smallest symbol that holds the text. The symbol is the library's memory, so
    // QRcode_free releases it on every way out of the test.
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> symbol(
        QRcode_encodeData(int(text.size()), reinterpret_cast<const unsigned char*>(text.constData()), 0, QR_ECLEVEL_L),
        &QRcode_free);
    ASSERT_NE(symbol, nullptr);
    // A symbol of 37 modules makes 41 with its margin; at 3 pixels each the image is 123 wide,
    // within the 131 allowed below, while 4 pixels each would give 164.
    const int modules = symbol->width + 4; // a quiet zone of 2 modules each side
    ASSERT_EQ(image.width(), image.height());
    ASSERT_EQ(image.width() % modules, 0);
    EXPECT_LE(image.width(), 131) << "it fits the log-in viewer's image";
    const int size = image.width() / modules;
    int differing = 0;
    for (int y = 0; y < modules; ++y) {
        for (int x = 0; x < modules; ++x) {
            const bool inside = x >= 2 && y >= 2 && x < symbol->width + 2 && y < symbol->width + 2;
            // Only the lowest bit of a libqrencode byte is the module's colour; the others
            // describe its role. Outside the symbol dark stays false, so the margin must be light.
            const bool dark = inside && (symbol->data[(y - 2) * symbol->width + (x - 2)] & 1);
            // Reads the middle pixel of each module: with 3 pixels per module, module 2 covers
            // pixels 6 to 8 and pixel 7 is read.
            const bool shown = qGray(image.pixel(x * size + size / 2, y * size + size / 2)) < 128;
            differing += dark != shown;
        }
    }
    EXPECT_EQ(differing, 0);

    // The poll's answer and the parameter's state count differently: a waiting code answers 1 with
    // state 1, a confirmed one answers 0 with state 2.
    EXPECT_EQ(identity->PollQRCode(param), 1);
    EXPECT_EQ(param->GetState(), 1);
    EXPECT_EQ(get(url), 200);
    EXPECT_EQ(identity->PollQRCode(param), 0);
    EXPECT_EQ(param->GetState(), 2);
    EXPECT_EQ(get(url), 200) << "confirming twice changes nothing";
    EXPECT_EQ(identity->PollQRCode(param), 0);

    // A new code starts waiting again and has another address.
    ASSERT_TRUE(identity->AcquireQRCode(param));
    // Acquiring again with the same parameter replaces its code, so the earlier confirmation does
    // not carry over.
    EXPECT_NE(param->confirmUrl(), url);
    EXPECT_EQ(identity->PollQRCode(param), 1);
}

TEST_F(TIdentityVerificationTest, ACodeExpiresOnTaxsimsClockAndCannotBeConfirmedThen)
{
    auto param = std::dynamic_pointer_cast<TIdentityParam>(identity->GetQRCodeParam());
    ASSERT_TRUE(identity->AcquireQRCode(param));
    // The lifetime of 120 seconds is 120'000 ms. After 119'999 the code still waits, and one more
    // millisecond ends it, so the exact end no longer counts as valid.
    now += 119'999;
    EXPECT_EQ(identity->PollQRCode(param), 1);
    now += 1;
    EXPECT_EQ(identity->PollQRCode(param), 2) << "120 seconds, the configured lifetime";
    EXPECT_EQ(param->GetState(), TIdentityParam::StateExpired);
    EXPECT_EQ(get(param->confirmUrl()), 410);
    // The confirmation that came too late has not revived the code.
    EXPECT_EQ(identity->PollQRCode(param), 2);
}

TEST_F(TIdentityVerificationTest, ACodeRefusedInTheAppIsAnotherFinalAnswer)
{
    auto param = std::dynamic_pointer_cast<TIdentityParam>(identity->GetQRCodeParam());
    ASSERT_TRUE(identity->AcquireQRCode(param));
    // The address for refusing differs from the one for confirming only in its last path part, so
    // the code's id is kept.
    QString refuse = param->confirmUrl();
    refuse.replace(QStringLiteral("/confirm?"), QStringLiteral("/refuse?"));
    EXPECT_EQ(get(refuse), 200);
    EXPECT_EQ(identity->PollQRCode(param), 2);
    // An expired and a refused code both answer 2 to the poll; only the state tells them apart.
    EXPECT_EQ(param->GetState(), TIdentityParam::StateRefused);
    EXPECT_EQ(get(param->confirmUrl()), 409) << "a refused code is not confirmed afterwards";
    EXPECT_EQ(get(taxsim->Url() + QStringLiteral("/identity/qrcode/confirm?id=0123")), 404);
}

TEST_F(TIdentityVerificationTest, AWorkerThreadPollsWhileTheGuiThreadAsksForTheMode)
{
    auto param = std::dynamic_pointer_cast<TIdentityParam>(identity->GetQRCodeParam());
    // No poll in these tests answers -5, so a worker that gives up without a final answer fails
    // the check at the end.
    std::atomic<int> answer{-5};
    std::atomic<bool> issued{false};
    std::thread worker([&] {
        issued = identity->AcquireQRCode(param);
        // At most 200 polls, 20 ms apart: about 4 seconds of pauses, after which the worker ends
        // even if nobody confirms the code.
        for (int i = 0; i < 200 && issued; ++i) {
            const int a = identity->PollQRCode(param);
            if (a != 1) {
                answer = a;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    // qWaitFor keeps processing events, so work that the worker hands to this thread is not held
    // up by the wait.
    const bool shown = QTest::qWaitFor([&] { return !param->confirmUrl().isEmpty(); }, 5000);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(identity->GetLoginMode(), 0);
    if (shown) {
        EXPECT_EQ(get(param->confirmUrl()), 200);
    }
    // Joined whether or not an address appeared, because destroying a thread that was not joined
    // ends the whole process.
    worker.join();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(issued);
    EXPECT_EQ(answer.load(), 0);
}

// The QR-code query's worker names its stop for what it calls: once it is asked to stop, a code
// taxsim is slow to issue is not waited for, and the failure says so.
TEST_F(TIdentityVerificationTest, AStoppedWorkerIsNotKeptWaitingForASlowService)
{
    // A minute is far more than the request's own limit, so no answer from taxsim can end the wait
    // during the test.
    taxsim->SetDelayMs(60'000);
    ASSERT_TRUE(taxsim->SetFailure(TTaxSimFailure::Slow));
    const auto param = identity->GetQRCodeParam();
    std::stop_source stop;
    std::atomic<int> issued{-1};
    // Cleared before the worker starts, so the GetServiceAddress call found below can only come
    // from its request.
    access->PlatformManager()->ClearCalls();
    std::thread worker([&] {
        const platform::TStopScope scope(stop.get_token());
        issued = identity->AcquireQRCode(param) ? 1 : 0;
    });
    // The service's address is asked for right before the request goes out.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return !access->PlatformManager()->Calls().filter(QStringLiteral("GetServiceAddress")).isEmpty(); },
        10'000));
    // Gives the request time to go out after the address was asked for. issued still at -1 then
    // shows that the worker is inside AcquireQRCode when the stop comes.
    QTest::qWait(100);
    EXPECT_EQ(issued.load(), -1) << "still waiting for taxsim";
    stop.request_stop();
    // Far short of the request's own 15 s.
    EXPECT_TRUE(QTest::qWaitFor([&] { return issued.load() != -1; }, 5'000));
    worker.join();
    EXPECT_EQ(issued.load(), 0);
    EXPECT_NE(param->GetState(), TIdentityParam::StateWaiting);
    EXPECT_FALSE(identity->GetLastError()->GetMessage().isEmpty());
}

TEST_F(TIdentityVerificationTest, TheLoginModeIsKeptInTheConfiguration)
{
    EXPECT_EQ(identity->GetLoginMode(), 0);
    // GetLoginMode answers 0 when nothing is configured; ConfiguredLoginMode is what reports the
    // missing choice itself.
    EXPECT_EQ(identity->ConfiguredLoginMode(), TIdentityVerification::NoLoginMode);
    EXPECT_FALSE(identity->LoginModeAsksForViewer());
    EXPECT_FALSE(identity->SetLoginMode(3));
    ASSERT_TRUE(identity->SetLoginMode(2));

    // The service reference and taxsim are given up before the session restarts. What the new
    // service answers must then come from the configuration, not from memory.
    identity.reset();
    taxsim->Stop();
    Restart();
    identity = THostServices::instance().IdentityVerification();
    EXPECT_EQ(identity->GetLoginMode(), 2);
    EXPECT_TRUE(identity->LoginModeAsksForViewer());
    QSettings ini(access->SysConfig()->FileName(), QSettings::IniFormat);
    EXPECT_EQ(ini.value(QStringLiteral("Identity/LoginMode")).toInt(), 2);

    // A hand-edited value that is no mode counts as none.
    ini.setValue(QStringLiteral("Identity/LoginMode"), 7);
    // QSettings may hold a change back in memory; sync writes it to the file. The service must
    // then notice the new value without a restart.
    ini.sync();
    EXPECT_EQ(identity->GetLoginMode(), 0);
    ASSERT_TRUE(identity->SetLoginMode(TIdentityVerification::NoLoginMode));
    EXPECT_EQ(identity->ConfiguredLoginMode(), TIdentityVerification::NoLoginMode);
    identity->SetLoginState(0);
    EXPECT_EQ(identity->LoginState(), 0);
}

// A service that answers with texts no honest one sends: a message of a million characters reaches
// the log-in viewer's message box and the trace only in its beginning; a QR code's id or address
// beyond any service's is no code.
class TIdentityHostileService : public HostSession
{
protected:
    void SetUp() override
    {
        HostSession::SetUp();
        access->PlatformManager()->SetDefaultServiceAddress(QStringLiteral("http://127.0.0.1"), fake.Port());
        identity = THostServices::instance().IdentityVerification();
        ASSERT_NE(identity, nullptr);
    }
    void TearDown() override
    {
        identity.reset();
        HostSession::TearDown();
    }
    void answer(const QJsonObject& Reply)
    {
        fake.SetReply({"", "application/json; charset=utf-8", QJsonDocument(Reply).toJson(QJsonDocument::Compact), 0});
    }
    // Builds an answer that is in order except for what the caller passes in. The image is a real
    // PNG from taxsim's own code, so a refusal can only come from the id or the address.
    static QJsonObject code(const QString& Id, const QString& Url)
    {
        const QByteArray png = TTaxSimIdentity::QRCodePng(QStringLiteral("http://127.0.0.1/x"));
        return {{QStringLiteral("code"), 0},
                {QStringLiteral("id"), Id},
                {QStringLiteral("url"), Url},
                {QStringLiteral("lifetime"), 120},
                {QStringLiteral("png"), QString::fromLatin1(png.toBase64())}};
    }

    taxsimtest::TFakeTaxService fake;
    std::shared_ptr<TIdentityVerification> identity;
};

TEST_F(TIdentityHostileService, AMessageOfAMillionCharactersIsShownAndTracedInItsBeginning)
{
    const QString text(1000000, u'错');
    // What must remain of the million characters: the first 300 and an ellipsis of two characters,
    // 302 in all.
    const QString shown = QString(300, u'错') + QStringLiteral("……");
    answer({{QStringLiteral("code"), 1}, {QStringLiteral("message"), text}});
    auto param = identity->GetAccountParam();
    param->SetAccount(ACCOUNT);
    param->SetPassword(PASSWORD);
    EXPECT_EQ(identity->AccountLogin(param, nullptr), 1);
    EXPECT_EQ(identity->GetLastError()->GetMessage(), shown);

    answer({{QStringLiteral("code"), 1}, {QStringLiteral("message"), text}});
    EXPECT_FALSE(identity->AcquireQRCode(identity->GetQRCodeParam()));
    EXPECT_EQ(identity->GetLastError()->GetMessage(), shown);
    // A run of 1000 lies between the 300 that may be kept and the million that was sent, so a
    // shortened trace line does not match and a whole one would.
    EXPECT_EQ(filesContaining(QString(1000, u'错').toUtf8()), QStringList()) << "no trace line holds it whole";
}

TEST_F(TIdentityHostileService, ACodeWhoseIdOrAddressIsBeyondAnyServicesIsNoCode)
{
    const QString url = QStringLiteral("http://127.0.0.1/identity/qrcode/confirm?id=");
    struct TRow
    {
        QString id;
        QString url;
        bool taken;
    };
    // The longest id or address taken is 2048 characters. url itself has 44, so 2004 more reach
    // the limit and 2005 pass it. The first row has both at the limit; each of the others breaks
    // it in one of the two only, so neither check can hide behind the other.
    const TRow rows[] = {{QString(2048, u'a'), url + QString(2048 - url.size(), u'b'), true},
                         {QString(2049, u'a'), url, false},
                         {QStringLiteral("ab12"), url + QString(2049 - url.size(), u'b'), false},
                         {QString(1000000, u'a'), url, false}};
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.id.size());
        answer(code(row.id, row.url));
        // A new parameter for each row, so the state checked below is this row's own.
        auto param = identity->GetQRCodeParam();
        EXPECT_EQ(identity->AcquireQRCode(param), row.taken);
        EXPECT_EQ(param->GetState(), row.taken ? TIdentityParam::StateWaiting : TIdentityParam::StateFailed);
        if (!row.taken) {
            EXPECT_EQ(identity->GetLastError()->GetMessage(), QStringLiteral("税务局服务未返回二维码。"));
        }
    }
}
