#include "company/login/TQRCodeLogin.h"

#include "shell/HostAccess.h"

#include "host/services/TServiceFactory.h"
#include "host/services/identity/TIdentityVerification.h"
#include "tests/common/TestSupport.h"
#include "tests/company/exchange/ExchangeTestHost.h"
#include "tests/common/TestHost.h"

#include "platform/Messages.h"
#include "platform/TClock.h"
#include "platform/TWindowHandle.h"

#include <QObject>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>

using testsupport::TestHost;

namespace {

class TScriptedParam : public TInterfacedObject<IIdentityParam>
{
public:
    qint32 GetState() override { return 0; }
    QByteArray GetQRImage() override { return image; }
    void SetAccount(const QString&) override {}
    void SetPassword(const QString&) override {}
    QByteArray image = QByteArray("\x89PNG-code", 9);
};

// The identity service as the query sees it: whether a code is issued, then the poll answers.
class TScriptedIdentity : public TInterfacedObject<IIdentityVerification>
{
public:
    std::shared_ptr<IErrorInfo> GetLastError() override { return nullptr; }
    std::shared_ptr<IIdentityParam> GetAccountParam() override { return nullptr; }
    std::shared_ptr<IIdentityParam> GetQRCodeParam() override { return nullptr; }
    qint32 AccountLogin(const std::shared_ptr<IIdentityParam>&, const std::shared_ptr<IMessageService>&) override
    {
        return -1;
    }
    bool AcquireQRCode(const std::shared_ptr<IIdentityParam>&, qint32) override
    {
        ++acquired;
        return issue;
    }
    qint32 PollQRCode(const std::shared_ptr<IIdentityParam>&, qint32) override
    {
        const int n = polls++;
        if (throwAt >= 0 && n >= throwAt)
            throw std::runtime_error("service gone");
        return n >= answerAfter ? answer.load() : 1;
    }
    qint32 GetLoginMode() override { return 0; }
    void SetLoginState(qint32) override {}

    std::atomic<bool> issue{true};
    std::atomic<int> answerAfter{1 << 30};
    std::atomic<int> answer{1};
    std::atomic<int> throwAt{-1};
    std::atomic<int> polls{0};
    std::atomic<int> acquired{0};
};

// Stands in for the log-in viewer's window: records every 0x501 it gets.
class TReceiver : public QObject
{
public:
    TReceiver()
        : window(QStringLiteral("Tfrm_LoginViewer"), this, [this](UINT msg, WPARAM w, LPARAM l) { return onMessage(msg, w, l); })
    {
    }
    QList<int> codes() const
    {
        std::lock_guard guard(lock);
        return received;
    }
    QByteArray image;
    platform::TWindowHandle window;

private:
    LRESULT onMessage(UINT msg, WPARAM code, LPARAM l)
    {
        if (msg != platform::WM_QRCODESTATE)
            return 0;
        if (code == qrImage) {
            const auto* bytes = reinterpret_cast<const char*>(l);
            qint32 count = 0;
            std::memcpy(&count, bytes - sizeof count, sizeof count);
            image = QByteArray(bytes, count);
        }
        std::lock_guard guard(lock);
        received.append(static_cast<int>(code));
        return 0;
    }
    mutable std::mutex lock;
    QList<int> received;
};

struct QueryFixture
{
    QueryFixture()
        : clockOverride(&clock)
    {
        ClearHostInterfaceCache();
        host.factory()->SetCreator(IIdentityVerification::IID, [this] { return identity; });
        // The log-in viewer obtains the service in the GUI thread before the query starts.
        EXPECT_NE(IdentityVerificationService(), nullptr);
    }
    bool waitForCodes(int n)
    {
        return QTest::qWaitFor([&] { return receiver.codes().size() >= n; }, 10000);
    }
    TestHost host;
    platform::TManualClock clock;
    platform::TClockOverride clockOverride;
    std::shared_ptr<TScriptedIdentity> identity = std::make_shared<TScriptedIdentity>();
    std::shared_ptr<TScriptedParam> param = std::make_shared<TScriptedParam>();
    TReceiver receiver;
};

} // namespace

TEST(TQRCodeLogin, ConfirmationDeliversTheImageThenExactlyOnePostedConfirm)
{
    QueryFixture f;
    f.identity->answerAfter = 3;
    f.identity->answer = 0;
    auto login = std::make_shared<TQRCodeLogin>(f.receiver.window.handle());
    login->Login(f.param);
    ASSERT_TRUE(f.waitForCodes(2));
    QTest::qWait(50);
    EXPECT_EQ(f.receiver.codes(), (QList<int>{qrImage, qrConfirmed}));
    EXPECT_EQ(f.receiver.image, f.param->image);
    EXPECT_EQ(f.identity->polls.load(), 4);
    EXPECT_EQ(f.clock.SleptMs(), 3000) << "one poll a second";
}

TEST(TQRCodeLogin, FinalAnswersBecomeTheirCodes)
{
    const struct
    {
        const char* name;
        bool issue;
        int answer;
        int throwAt;
        QList<int> expected;
    } cases[] = {
        {"not issued", false, 1, -1, {qrNotIssued}},
        {"failure", true, -1, -1, {qrImage, qrFailed}},
        {"other final answer", true, 2, -1, {qrImage, qrOtherAnswer}},
        {"service raises", true, 1, 0, {qrImage, qrError}},
    };
    for (const auto& c : cases) {
        QueryFixture f;
        f.identity->issue = c.issue;
        f.identity->answerAfter = 0;
        f.identity->answer = c.answer;
        f.identity->throwAt = c.throwAt;
        TQRCodeLogin login(f.receiver.window.handle());
        login.Login(f.param);
        ASSERT_TRUE(f.waitForCodes(c.expected.size())) << c.name;
        EXPECT_TRUE(QTest::qWaitFor([&] { return !login.Running(); }, 5000)) << c.name;
        QTest::qWait(20);
        EXPECT_EQ(f.receiver.codes(), c.expected) << c.name;
    }
}

TEST(TQRCodeLogin, ANeverConfirmedCodeExpiresAfterTheTimeOut)
{
    QueryFixture f;
    TQRCodeLogin login(f.receiver.window.handle());
    login.Login(f.param);
    ASSERT_TRUE(f.waitForCodes(2));
    EXPECT_EQ(f.receiver.codes(), (QList<int>{qrImage, qrExpired}));
    // More than 900 whole seconds: 901 polls, a second apart.
    EXPECT_EQ(f.identity->polls.load(), 901);
}

TEST(TQRCodeLogin, AbortSilencesTheQueryAndTheNextLoginFetchesANewCode)
{
    QueryFixture f;
    f.identity->answerAfter = 1 << 30;
    // Real sleeps, so the query is still polling when it is stopped.
    platform::SetClock(nullptr);
    TQRCodeLogin login(f.receiver.window.handle());
    login.Login(f.param);
    ASSERT_TRUE(f.waitForCodes(1));
    login.Login(f.param); // a running query is left alone
    EXPECT_EQ(f.identity->acquired.load(), 1);
    login.Abort();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !login.Running(); }, 5000));
    QTest::qWait(50);
    EXPECT_EQ(f.receiver.codes(), (QList<int>{qrImage}));

    f.identity->answerAfter = 0;
    f.identity->answer = 0;
    login.Login(f.param);
    ASSERT_TRUE(f.waitForCodes(3));
    EXPECT_EQ(f.identity->acquired.load(), 2);
    EXPECT_EQ(f.receiver.codes(), (QList<int>{qrImage, qrImage, qrConfirmed}));
    platform::SetClock(&f.clock);
}

TEST(TQRCodeLogin, AbortLongAfterLoginOrAfterTheEndDoesNothing)
{
    QueryFixture f;
    f.identity->answerAfter = 0;
    f.identity->answer = -1;
    TQRCodeLogin login(f.receiver.window.handle());
    login.Login(f.param);
    ASSERT_TRUE(f.waitForCodes(2));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !login.Running(); }, 5000));
    login.Abort();
    f.clock.Advance(901 * 1000);
    login.Abort();
    EXPECT_EQ(f.receiver.codes(), (QList<int>{qrImage, qrFailed}));
}

TEST(TQRCodeLogin, DestroyingTheControllerStopsAQueryBlockedInASend)
{
    QueryFixture f;
    platform::SetClock(nullptr);
    {
        TQRCodeLogin login(f.receiver.window.handle());
        login.Login(f.param);
        ASSERT_TRUE(f.waitForCodes(1));
    } // waits for the thread while handling its messages
    const int polls = f.identity->polls.load();
    QTest::qWait(1100);
    EXPECT_EQ(f.identity->polls.load(), polls) << "the query went on after its controller";
    platform::SetClock(&f.clock);
}

TEST(TQRCodeLogin, StoppingDuringThePauseBetweenPollsEndsThePauseAtOnce)
{
    for (const bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "controller destroyed" : "aborted");
        QueryFixture f;
        // Sleeps last until the clock is moved, which this test never does.
        f.clock.HoldSleepers(true);
        auto login = std::make_unique<TQRCodeLogin>(f.receiver.window.handle());
        login->Login(f.param);
        ASSERT_TRUE(f.waitForCodes(1));
        ASSERT_TRUE(QTest::qWaitFor([&] { return f.clock.Sleepers() == 1; }, 5000)) << "the pause after a poll";
        const QDateTime before = f.clock.Now();
        if (destroy) {
            login.reset();
        } else {
            login->Abort();
            // Well below the ten seconds after which a held sleep gives up by itself.
            EXPECT_TRUE(QTest::qWaitFor([&] { return !login->Running(); }, 3000));
        }
        EXPECT_EQ(f.clock.StoppedSleeps(), 1);
        EXPECT_EQ(f.clock.Now(), before) << "the pause was waited out";
        EXPECT_EQ(f.identity->polls.load(), 1);
        EXPECT_EQ(f.receiver.codes(), (QList<int>{qrImage}));
    }
}

TEST(TQRCodeLogin, DestroyingTheControllerDropsAReportWaitingForTheViewer)
{
    QueryFixture f;
    f.clock.HoldSleepers(true);
    {
        TQRCodeLogin login(f.receiver.window.handle());
        login.Login(f.param);
        // This thread handles no message meanwhile, so the image report waits for it.
        for (int i = 0; i < 5000 && f.identity->acquired.load() == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_EQ(f.identity->acquired.load(), 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    } // returns without handling the report
    QTest::qWait(50);
    EXPECT_TRUE(f.receiver.codes().isEmpty()) << "a report was handled after its query was stopped";
    EXPECT_EQ(f.identity->polls.load(), 0);
}

TEST(TQRCodeLogin, AgainstTaxsimTheAppsConfirmationEndsTheQueryWithALogIn)
{
    exchangetest::TExchangeHost host; // the host's own identity service, taxsim on loopback as its service address
    const auto service = IdentityVerificationService();
    ASSERT_NE(service, nullptr);
    const auto param = service->GetQRCodeParam();
    TReceiver receiver;
    TQRCodeLogin login(receiver.window.handle());
    login.Login(param);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !receiver.codes().isEmpty(); }, 10000));
    EXPECT_EQ(receiver.codes(), QList<int>{qrImage});
    EXPECT_TRUE(receiver.image.startsWith("\x89PNG\r\n\x1a\n"));
    EXPECT_EQ(receiver.image, param->GetQRImage());
    EXPECT_EQ(param->GetState(), 1);

    // The user confirms in the app; the query's next poll sees it.
    const QString url = THostServices::instance().IdentityVerification()->LastConfirmUrl();
    EXPECT_TRUE(url.startsWith(host.taxsim->Url() + QStringLiteral("/identity/qrcode/confirm?id="))) << url.toStdString();
    EXPECT_EQ(testsupport::httpGet(url), 200);
    ASSERT_TRUE(QTest::qWaitFor([&] { return receiver.codes().size() >= 2; }, 10000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !login.Running(); }, 5000));
    EXPECT_EQ(receiver.codes(), (QList<int>{qrImage, qrConfirmed}));
    EXPECT_EQ(param->GetState(), 2);
}
