// The log-in viewer against the host's own identity service and taxsim on loopback: each of the
// three ways in, run through ShowLongin as the host's company flow runs it.
#include "company/login/Tfrm_LoginViewer.h"

#include "host/services/THostServices.h"
#include "host/services/config/TUserConfig.h"
#include "host/services/identity/TIdentityVerification.h"
#include "host/services/store/TCZYManager.h"
#include "host/services/store/TPlatformManager.h"
#include "platform/TClock.h"
#include "tests/common/TestSupport.h"
#include "tests/company/exchange/ExchangeTestHost.h"

#include "ui/controls/TPNGImageButtonEx.h"
#include "ui/controls/TPNGImageState.h"
#include "ui/controls/TYRNEdit.h"
#include "ui/controls/TYRNSpeedButton.h"

#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QLabel>
#include <QPointer>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

using testsupport::findByName;

namespace {

const QString kAccount = QStringLiteral("张三");
const QString kAccountPassword = QStringLiteral("Zj-2026-pass");
const QString kLocalPassword = QStringLiteral("Qv7#Local-26");

struct TLoginHost
{
    explicit TLoginHost(qint32 mode)
    {
        // The code waits for its confirmation in real seconds.
        platform::SetClock(nullptr);
        identity = THostServices::instance().IdentityVerification();
        EXPECT_TRUE(identity->SetLoginMode(mode));
        // The real-name notice has its own tests.
        host.access->UserConfig()->WriteString(QStringLiteral("LoginTips"), QStringLiteral("TypeChange"),
                                               QStringLiteral("1"));
    }

    // ShowLongin's answer, with Steps run inside its modal run; a viewer still up afterwards is
    // closed, so that the test ends.
    bool showLongin(const std::function<void(Tfrm_LoginViewer&)>& Steps)
    {
        QTimer::singleShot(0, viewer, [this, Steps] {
            if (!QTest::qWaitFor([&] { return viewer && viewer->isVisible(); }, 5000)) {
                ADD_FAILURE() << "the viewer did not show";
                return;
            }
            Steps(*viewer);
            if (viewer && viewer->modalResult() != vcl::mrOk)
                viewer->close();
        });
        return viewer->ShowLongin(QString());
    }
    template <class T>
    T* get(const char* name)
    {
        return findByName<T>(viewer, name);
    }
    QString page() { return get<QStackedWidget>("pgCtl_login")->currentWidget()->objectName(); }
    // The modal run closes the viewer once the steps have returned to it.
    bool waitLoggedIn()
    {
        return QTest::qWaitFor([&] { return viewer->modalResult() == vcl::mrOk; }, 10000);
    }

    exchangetest::TExchangeHost host;
    std::shared_ptr<TIdentityVerification> identity;
    QPointer<Tfrm_LoginViewer> viewer = new Tfrm_LoginViewer();

    ~TLoginHost() { delete viewer.data(); }
};

TEST(LoginViewerTaxsim, QRCodeConfirmedAsTheMobileAppWouldLogsIn)
{
    TLoginHost h(1);
    const bool loggedIn = h.showLongin([&](Tfrm_LoginViewer&) {
        QTest::mouseClick(h.get<TPNGImageState>("imgLogin"), Qt::LeftButton, {}, QPoint(28, 3));
        ASSERT_EQ(h.page(), QStringLiteral("spQRCode"));
        auto* code = h.get<TPNGImageState>("imgQRCode");
        ASSERT_TRUE(QTest::qWaitFor([&] { return code->stateIndex() == 1 && !code->pngState1().isNull(); }, 10000))
            << "taxsim's code is shown";
        const QString url = h.identity->LastConfirmUrl();
        ASSERT_TRUE(url.startsWith(
            QStringLiteral("http://127.0.0.1:%1/identity/qrcode/confirm?id=").arg(h.host.taxsim->Port())))
            << url.toStdString();
        EXPECT_EQ(testsupport::httpGet(url), 200);
        EXPECT_TRUE(h.waitLoggedIn()) << "the worker's next poll sees the confirmation";
    });
    EXPECT_TRUE(loggedIn);
    EXPECT_TRUE(h.host.messages().isEmpty()) << h.host.messages().join(u'|').toStdString();
}

TEST(LoginViewerTaxsim, AccountRefusedByTaxsimThenAccepted)
{
    TLoginHost h(1);
    const auto attempt = [&](const QString& password) {
        auto* account = h.get<TYRNEdit>("edtAccount");
        account->clear();
        account->setFocus();
        // Chinese text arrives from the input method, not as key presses.
        QInputMethodEvent typed;
        typed.setCommitString(kAccount);
        QCoreApplication::sendEvent(account, &typed);
        ASSERT_EQ(account->text(), kAccount);
        QTest::keyClicks(h.get<TYRNEdit>("edtPassword"), password);
        QTest::mouseClick(h.get<TYRNSpeedButton>("btnStatic"), Qt::LeftButton);
    };
    const bool loggedIn = h.showLongin([&](Tfrm_LoginViewer&) {
        ASSERT_EQ(h.page(), QStringLiteral("spStatic"));
        attempt(QStringLiteral("Zj-2026-wrong"));
        EXPECT_EQ(h.host.messages(), QStringList{QStringLiteral("账号或密码错误，请重新输入。")});
        EXPECT_NE(h.viewer->modalResult(), vcl::mrOk);
        EXPECT_TRUE(h.get<TYRNEdit>("edtPassword")->text().isEmpty());
        attempt(kAccountPassword);
        EXPECT_TRUE(h.waitLoggedIn());
    });
    EXPECT_TRUE(loggedIn);
    EXPECT_EQ(h.host.messages().size(), 1) << "the right password gives no message";
}

TEST(LoginViewerTaxsim, LocalPasswordWhereBothWaysAreOffered)
{
    TLoginHost h(2);
    const auto czy = THostServices::instance().CZYManager();
    ASSERT_EQ(czy->SetPassword(kLocalPassword), 0);
    czy->SetLoginPasswordEnabled(true);
    ASSERT_EQ(czy->Save(), 0);
    const bool loggedIn = h.showLongin([&](Tfrm_LoginViewer&) {
        QTest::mouseClick(h.get<QLabel>("lblConvention"), Qt::LeftButton);
        ASSERT_EQ(h.page(), QStringLiteral("spConvention"));
        auto* edit = h.get<TYRNEdit>("edtConventionPassword");
        edit->setFocus();
        QTest::keyClicks(edit, kLocalPassword);
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_TRUE(h.waitLoggedIn());
    });
    EXPECT_TRUE(loggedIn);
}

// A service that answers only after a minute: the QR page's request for a code is still under way
// when the viewer goes (the module's stop), and it is the request that ends, not the wait for it.
TEST(LoginViewerTaxsim, DeletingTheViewerEndsTheRequestOfASlowService)
{
    TLoginHost h(1);
    h.host.taxsim->SetDelayMs(60'000);
    ASSERT_TRUE(h.host.taxsim->SetFailure(TTaxSimFailure::Slow));
    const auto platform = h.host.access->PlatformManager();
    platform->ClearCalls();
    h.viewer->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(h.viewer));
    QTest::mouseClick(h.get<TPNGImageState>("imgLogin"), Qt::LeftButton, {}, QPoint(28, 3));
    ASSERT_EQ(h.page(), QStringLiteral("spQRCode"));
    // The query's worker asks for the service's address right before it sends its request.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !platform->Calls().filter(QStringLiteral("GetServiceAddress")).isEmpty(); }, 10'000));
    QTest::qWait(100);
    QElapsedTimer teardown;
    teardown.start();
    delete h.viewer.data();
    // Far below the service's minute and the request's own 15 s: nobody waited for either.
    EXPECT_LT(teardown.elapsed(), 5'000);
    EXPECT_TRUE(h.host.messages().isEmpty()) << h.host.messages().join(u'|').toStdString();
}

} // namespace
