/*
 * Drives the log-in viewer with mouse and key events and checks its pages, messages, password
 * lock, QR-code query and web links. Each test first builds a ViewerHost, which puts a scripted
 * identity service and a hand-moved clock behind the viewer, and then an OpenViewer, which creates
 * and shows the form. Answers are set on the identity object, the form is operated through its
 * widgets' object names, and the outcome is read from the form, the host's messages, the stored
 * configuration and the calls the identity recorded. The five-minute lock passes without real
 * waiting, because tick() moves the clock and fires the form's timer by hand. Tests that keep a QR
 * code on display switch to the real clock instead.
 */
#include "company/login/Tfrm_LoginViewer.h"

#include "company/core/TCompanyMgr.h"
#include "company/login/TFrmKPRXLogin.h"
#include "company/login/TPasswordLock.h"
#include "company/login/Tfrm_DownloadApp.h"
#include "company/login/Tfrm_LoginTips.h"
#include "company/login/qrenc.h"
#include "company/startup/TModuleForms.h"
#include "platform/TClock.h"
#include "shell/HostAccess.h"
#include "shell/ServiceLink.h"

#include "host/services/TErrorInfo.h"
#include "host/services/TGlobalAccess.h"
#include "host/services/THostServices.h"
#include "host/services/TServiceFactory.h"
#include "host/services/config/TSysConfig.h"
#include "host/services/config/TUserConfig.h"
#include "host/services/store/TCZYManager.h"
#include "host/services/store/TKPRXCompanyManager.h"
#include "host/services/store/TPlatformManager.h"
#include "host/services/ui/TUIService.h"
#include "tests/common/TestHost.h"
#include "tests/common/TestSupport.h"

#include "ui/controls/TPNGImageButtonEx.h"
#include "ui/controls/TPNGImageState.h"
#include "ui/controls/TQmrtPanel.h"
#include "ui/controls/TYRNCheckBox.h"
#include "ui/controls/TYRNEdit.h"
#include "ui/controls/TYRNSpeedButton.h"

#include <QApplication>
#include <QBuffer>
#include <QDesktopServices>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <QProcess>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <stdexcept>

#include <unistd.h>

#include <gtest/gtest.h>

using testsupport::findByName;

namespace {

// Has to differ from the "wrong%1pass" texts typed elsewhere, as enablePassword() stores it as the
// operator's local password.
const QString kRight = QStringLiteral("Right2026pw");
// The configuration section in which the lock keeps its waiting time and wrong count; stored()
// reads from it, so a renamed section would make the lock checks see "-" for each key.
const QString kSection = QStringLiteral("PassWordWait");
const QString kLocked = QStringLiteral("抱歉，您的登录密码已输错5次，系统登录将锁定，请5分钟后重试");
// Expected for two different outcomes: the service issues no code, and the poll answers -1.
const QString kQRFailed = QStringLiteral("获取二维码失败，请点击刷新进行重试。");

QByteArray PngBytes()
{
    // A real image is needed because the viewer decodes the bytes before it shows them. The
    // painter is a temporary that ends with its own statement, so painting is finished before the
    // image is saved.
    QImage image(33, 33, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter(&image).fillRect(4, 4, 10, 10, Qt::black);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The host's parameter of one log-in: what the viewer set, call by call.
class TRecordingParam : public TInterfacedObject<IIdentityParam>
{
public:
    // Follows the code's life as the identity below drives it: 1 while a code is out, 0 again once
    // a poll gave a final answer.
    qint32 GetState() override { return state; }
    QByteArray GetQRImage() override { return image; }
    void SetAccount(const QString& S) override
    {
        // Both setters append instead of overwriting, so a test can check the whole sequence of
        // values and not just the last one. The lock guards the appends against calls from another
        // thread.
        std::lock_guard guard(lock);
        accounts.append(S);
    }
    void SetPassword(const QString& S) override
    {
        std::lock_guard guard(lock);
        passwords.append(S);
    }
    // Returns a copy taken under the lock, so the caller can walk through it while further
    // passwords are being appended.
    QStringList passwordsSet()
    {
        std::lock_guard guard(lock);
        return passwords;
    }

    // Atomic because the state may be read and written from different threads during a QR-code
    // query.
    std::atomic<int> state{0};
    QByteArray image = PngBytes();
    QStringList accounts;

private:
    std::mutex lock;
    QStringList passwords;
};

// A stand-in for the host's identity service: the log-in mode, the account answer and the QR-code
// answers are set by each test; the account and password seen at each AccountLogin are kept.
class TTestIdentity : public TInterfacedObject<IIdentityVerification>
{
public:
    std::shared_ptr<IErrorInfo> GetLastError() override { return error; }
    std::shared_ptr<IIdentityParam> GetAccountParam() override { return account; }
    std::shared_ptr<IIdentityParam> GetQRCodeParam() override { return qr; }
    qint32 AccountLogin(const std::shared_ptr<IIdentityParam>& Param,
                        const std::shared_ptr<IMessageService>& MsgService) override
    {
        // Compares the pointers: the viewer has to log in with the very parameter it got from
        // GetAccountParam(), not with one of its own.
        EXPECT_EQ(Param, account);
        EXPECT_NE(MsgService, nullptr);
        // Taken at the moment of the call, because the viewer sets an empty password afterwards
        // and the last entry would then no longer be the one sent.
        const QStringList passwords = account->passwordsSet();
        // value() gives an empty string for an index out of range. If no account was ever set, the
        // size is 0, the index is -1, and the record holds an empty account instead of the test
        // crashing.
        loginsSeen.append(
            {account->accounts.value(account->accounts.size() - 1), passwords.value(passwords.size() - 1)});
        // The error object is refreshed on each attempt, so a text from an earlier refusal cannot
        // linger. With a non-zero answer and an empty accountError the viewer has to supply its
        // own message.
        error->SetError(accountAnswer, accountAnswer == 0 ? QString() : accountError);
        return accountAnswer;
    }
    bool AcquireQRCode(const std::shared_ptr<IIdentityParam>& Param, qint32) override
    {
        EXPECT_EQ(Param, qr);
        // A refusal leaves the counter, the image and the state untouched, so acquired counts
        // issued codes and not requests.
        if (!issue)
            return false;
        // The image is stored before the state turns to 1, so a reader that waits for the state
        // finds the matching picture.
        qr->image = image;
        ++acquired;
        qr->state = 1;
        return true;
    }
    qint32 PollQRCode(const std::shared_ptr<IIdentityParam>&, qint32) override
    {
        // Raises out of the poll, as a host service that breaks down in the middle of a query
        // would; the viewer must catch it and offer the refresh image.
        if (pollThrows)
            throw std::runtime_error("service gone");
        // Read once into a local, so the comparison and the returned value agree even if the test
        // changes the answer meanwhile.
        const int answer = pollAnswer;
        // The answers -1 (failed), 0 (confirmed) and 2 (treated like expired) end the query and
        // take the state back to 0. The answer 1 means still waiting and leaves the state at 1.
        if (answer == -1 || answer == 0 || answer == 2)
            qr->state = 0;
        return answer;
    }
    qint32 GetLoginMode() override { return mode; }
    // Collects the values instead of keeping the last, so a test can prove that the viewer
    // reported its log-in exactly once.
    void SetLoginState(qint32 Value) override { loginStates.append(Value); }

    // Created once and handed out by the getters, so the test and the viewer look at the same
    // parameter and error objects.
    std::shared_ptr<TRecordingParam> account = std::make_shared<TRecordingParam>();
    std::shared_ptr<TRecordingParam> qr = std::make_shared<TRecordingParam>();
    std::shared_ptr<TErrorInfo> error = std::make_shared<TErrorInfo>();
    // The mode, the QR-code answers and the counter are atomic because a query may use them while
    // the test's thread changes or reads them.
    std::atomic<int> mode{0};
    qint32 accountAnswer = 0;
    QString accountError;
    std::atomic<bool> issue{true};
    std::atomic<int> pollAnswer{1};
    std::atomic<bool> pollThrows{false};
    std::atomic<int> acquired{0};
    QByteArray image = PngBytes();
    QList<QPair<QString, QString>> loginsSeen;
    QList<qint32> loginStates;
};

// Everything a viewer needs from the host for one test. The member order matters: clock stands
// before useClock, so it exists when the override takes its address and outlives the override on
// the way out.
struct ViewerHost
{
    explicit ViewerHost(int mode)
    {
        // Comes before the new creator is set, so that a host interface kept from an earlier test
        // does not answer in place of this test's identity.
        ClearHostInterfaceCache();
        identity->mode = mode;
        // The creator hands out the same identity on each request, so settings made by the test
        // reach the viewer. It captures this, so a ViewerHost must stay where it was built and not
        // be copied or moved.
        host.factory()->SetCreator(IIdentityVerification::IID, [this] { return identity; });
        access = THostServices::instance().GlobalAccess();
        czy = THostServices::instance().CZYManager();
        // The notice is the mode table's business only.
        access->UserConfig()->WriteString(QStringLiteral("LoginTips"), QStringLiteral("TypeChange"),
                                          QStringLiteral("1"));
    }
    void enablePassword()
    {
        // Both calls answer 0 on success. The switch is set between them, so that Save() stores
        // the password and the enabled flag together; a viewer opened later, or another process on
        // the same folder, then finds both.
        ASSERT_EQ(czy->SetPassword(kRight), 0);
        czy->SetLoginPasswordEnabled(true);
        ASSERT_EQ(czy->Save(), 0);
    }
    // The default "-" tells a key that was never written from one that holds "0" or an empty text.
    QString stored(const QString& key) { return access->UserConfig()->ReadString(kSection, key, QStringLiteral("-")); }
    QStringList messages() { return access->UIService()->MessageTexts(); }

    testsupport::TestHost host;
    std::shared_ptr<TTestIdentity> identity = std::make_shared<TTestIdentity>();
    std::shared_ptr<TGlobalAccess> access;
    std::shared_ptr<TCZYManager> czy;
    platform::TManualClock clock;
    platform::TClockOverride useClock{&clock};
};

// The viewer shown without a modal run, as the tests drive it.
struct OpenViewer
{
    // The form is already visible when the constructor returns, so the mode, the configuration and
    // the service answers that matter at showing time must be set before an OpenViewer is
    // declared.
    OpenViewer()
        : form(new Tfrm_LoginViewer())
    {
        show();
    }
    // The QPointer turns null if the form was destroyed earlier, and deleting null does nothing,
    // so there is no double delete.
    ~OpenViewer() { delete form.data(); }
    void show()
    {
        // Also used to show the same form again after close(). Waiting for the exposed window
        // matters because mouse and key events sent too early may not reach their widgets.
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form));
    }
    template <class T>
    T* get(const char* name)
    {
        // Looks widgets up by object name, which makes the names in the form part of what these
        // tests depend on: renaming a widget there breaks the lookup here.
        return findByName<T>(form, name);
    }
    QString page() { return get<QStackedWidget>("pgCtl_login")->currentWidget()->objectName(); }
    void clickLink(const char* name) { QTest::mouseClick(get<QLabel>(name), Qt::LeftButton); }
    void enterLocal(const QString& password)
    {
        auto* edit = get<TYRNEdit>("edtConventionPassword");
        // The field is emptied first, because a remembered password may already stand in it and
        // the typed text would be added to it. Return submits without the button, so the same
        // helper can also try a password while the button is disabled.
        edit->setFocus();
        edit->clear();
        QTest::keyClicks(edit, password);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    // A second of the lock's timer: the second passes on the test's clock, then the timer fires.
    void tick(int times = 1)
    {
        // The cast yields null when a test has switched to a different clock; then tick() just
        // fires the timer and leaves the time alone.
        auto* clock = dynamic_cast<platform::TManualClock*>(platform::Clock());
        for (int i = 0; i < times; ++i) {
            // The clock moves before the timer fires, because the form works out the remaining
            // time when the timer reaches it; the other order would show a caption one second
            // behind.
            if (clock)
                clock->Advance(1'000);
            // Invoking the signal by name runs the connected slots directly in this thread, so the
            // caption and the button are up to date when tick() returns, and it works whether or
            // not the timer is active.
            QMetaObject::invokeMethod(get<QTimer>("tmrLogin"), "timeout");
        }
    }
    void close()
    {
        QTest::mouseClick(get<TPNGImageButtonEx>("btnClose"), Qt::LeftButton);
        // Waits up to two seconds for the form to go. The check after it relies on the QPointer,
        // which would be null if closing had deleted the form instead of hiding it.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !form->isVisible(); }, 2000));
        EXPECT_FALSE(form.isNull()) << "closing only hides the viewer";
    }
    TYRNSpeedButton* localButton() { return get<TYRNSpeedButton>("btnConvention"); }
    // From the account page of mode 2: over to the local page, where five wrong passwords lock.
    void lockOnLocalPage()
    {
        // A failed ASSERT leaves just this helper, not the calling test, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE. It needs mode 2 and an enabled local password; without that
        // password the link would log in at once.
        clickLink("lblConvention");
        ASSERT_EQ(page(), QStringLiteral("spConvention"));
        for (int i = 0; i < 5; ++i)
            enterLocal(QStringLiteral("wrong%1pass").arg(i));
        ASSERT_FALSE(localButton()->isEnabled());
    }
    // A guarded pointer, so that tests can notice a form that was destroyed instead of hidden.
    QPointer<Tfrm_LoginViewer> form;
};

Tfrm_LoginTips* VisibleTips()
{
    // Searches the top-level windows because the notice is created inside the viewer and no
    // pointer to it reaches the test. Hidden instances are skipped, so null means that no notice
    // is on screen right now.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* tips = qobject_cast<Tfrm_LoginTips*>(w); tips && tips->isVisible())
            return tips;
    }
    return nullptr;
}

// ---- the log-in mode ----

struct TModeCase
{
    const char* name;
    // In the table 0 starts on the local page, while 1 and 2 start on the account page. Mode 2 is
    // the one that offers both links and brings the notice.
    int mode;
    // Object name of the stacked widget's page that is current right after showing.
    const char* page;
    bool identityLink; // "实名登录"
    bool conventionLink; // "原本地登录"
    bool notice;
};

class TfrmLoginViewerMode : public testing::TestWithParam<TModeCase>
{
};

TEST_P(TfrmLoginViewerMode, ChoosesTheStartPageTheLinksAndTheNotice)
{
    const TModeCase& c = GetParam();
    ViewerHost h(c.mode);
    h.enablePassword();
    // ViewerHost has marked the notice as confirmed with "1"; taking that back has to happen
    // before the viewer is shown, or mode 2 would stay silent.
    h.access->UserConfig()->WriteString(QStringLiteral("LoginTips"), QStringLiteral("TypeChange"), QStringLiteral("0"));
    // The notice runs modally over the viewer: whoever finds it confirms it.
    bool noticeSeen = false;
    QString noticeText;
    QTimer watch;
    // A modal notice holds up the test's own code, but its event loop still serves timers. This
    // one therefore finds the dialog, checks it and clicks it away from inside that loop.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (Tfrm_LoginTips* tips = VisibleTips()) {
            // Stopped before anything else, because the screenshot and the click may process
            // events and the handler must not run a second time for the same notice.
            watch.stop();
            noticeSeen = true;
            EXPECT_EQ(tips->size(), QSize(551, 288));
            auto* ok = findByName<TYRNSpeedButton>(tips, "btnOk");
            EXPECT_EQ(ok->geometry(), QRect(423, 232, 88, 31));
            EXPECT_EQ(ok->caption(), QStringLiteral("我知道了"));
            // The sentence is spread over six labels and joined in this order, so the expected
            // text further down has no line breaks.
            for (const char* line : {"Label1", "Label2", "Label3", "Label4", "Label5", "Label6"})
                noticeText += findByName<QLabel>(tips, line)->text();
            testsupport::saveScreenshot(tips->grab().toImage(), QStringLiteral("Tfrm_LoginTips"));
            QTest::mouseClick(ok, Qt::LeftButton);
        }
    });
    // Has to run before the viewer is built: the constructor shows the form, and a notice opened
    // there would otherwise have nobody to close it.
    watch.start(10);
    OpenViewer v;
    EXPECT_EQ(v.page().toStdString(), c.page);
    // isVisibleTo() asks whether the label would show if the given page did. That makes a link on
    // the page not currently on top testable: in mode 0 the local page is current, yet the account
    // page's link is still checked.
    EXPECT_EQ(v.get<QLabel>("lblIdentity")->isVisibleTo(v.get<QWidget>("spConvention")), c.identityLink);
    EXPECT_EQ(v.get<QLabel>("lblConvention")->isVisibleTo(v.get<QWidget>("spStatic")), c.conventionLink);
    // Leaves 200 ms, about twenty rounds of the 10 ms timer, for a notice that comes late; for
    // modes without a notice this is the time in which one would be caught.
    QTest::qWait(200);
    EXPECT_EQ(noticeSeen, c.notice);
    if (c.notice) {
        EXPECT_EQ(noticeText,
                  QStringLiteral("为优化纳税服务，促进税法遵从，加快社会诚信体系建设，依"
                                 "照国家税务总局相关要求，Orvane系统扣缴客户端新上线了"
                                 "【实名登录】功能，进行实名办税。"
                                 "原本地登录方式暂会保留一段时间。已有Pelvane"
                                 "账号的用户，可以直接登录； 还没注册的，请登录支撑个人所得税"
                                 "业务的Pelvane，尽快办理实名注册，谢谢！"));
        EXPECT_EQ(h.access->UserConfig()->ReadString(QStringLiteral("LoginTips"), QStringLiteral("TypeChange"),
                                                     QStringLiteral("-")),
                  QStringLiteral("1"));
        // Confirmed once: the next showing has no notice.
        v.close();
        noticeSeen = false;
        // The watch stopped itself when it found the first notice, so it must be started again to
        // be able to see a second one.
        watch.start(10);
        v.show();
        QTest::qWait(200);
        EXPECT_FALSE(noticeSeen) << "the notice comes until it was confirmed once";
    }
    EXPECT_TRUE(v.form->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Modes, TfrmLoginViewerMode,
                         testing::Values(TModeCase{"LocalOnly", 0, "spConvention", false, true, false},
                                         TModeCase{"RealNameOnly", 1, "spStatic", true, false, false},
                                         TModeCase{"Both", 2, "spStatic", true, true, true}),
                         [](const testing::TestParamInfo<TModeCase>& info) { return std::string(info.param.name); });

TEST(TfrmLoginViewerGui, LayoutAsDesigned)
{
    ViewerHost h(2);
    h.enablePassword();
    OpenViewer v;
    EXPECT_EQ(v.form->pnlDlgClient()->size(), QSize(424, 409));
    // geometry() is relative to a widget's own parent. The bands meet without a gap: the title
    // takes 0 to 86, the description 86 to 161 and the pages 161 to 409, which is the client
    // height checked above.
    const struct
    {
        const char* name;
        QRect geometry;
    } placed[] = {
        {"pnlTitle", QRect(0, 0, 424, 86)},      {"btnClose", QRect(387, 6, 26, 26)},
        {"pnlDes", QRect(0, 86, 424, 75)},       {"imgLogin", QRect(374, 33, 32, 32)},
        {"imgTip", QRect(268, 33, 103, 25)},     {"pgCtl_login", QRect(0, 161, 424, 248)},
        {"imgQRCode", QRect(120, 39, 131, 131)},
    };
    for (const auto& p : placed)
        EXPECT_EQ(v.get<QWidget>(p.name)->geometry(), p.geometry) << p.name;
    EXPECT_EQ(v.get<TYRNSpeedButton>("btnStatic")->size(), QSize(320, 40));
    const struct
    {
        const char* name;
        const char* text;
    } captions[] = {
        {"lbl_NetConfig", "网络设置"},
        {"lblConvention", "原本地登录"},
        {"lblResetIdentityPassword", "忘记密码"},
        {"lblRegiste", "立即注册"},
        {"lblDownloadApp", "手机端下载"},
        {"lblStatic", "账号登录"},
        {"lblRegister", "立即注册"},
        {"lbl_ResetConventionPassword", "忘记登录密码？"},
        {"lblIdentity", "实名登录"},
    };
    for (const auto& c : captions)
        EXPECT_EQ(v.get<QLabel>(c.name)->text(), QString::fromUtf8(c.text)) << c.name;
    EXPECT_EQ(v.get<QLabel>("lblTitle")->text(), QStringLiteral("账号登录"));
    EXPECT_EQ(v.get<TYRNCheckBox>("chkJZMM")->text(), QStringLiteral("记住密码"));
    EXPECT_EQ(v.get<TYRNSpeedButton>("btnStatic")->caption(), QStringLiteral("登 录"));
    EXPECT_EQ(v.get<TYRNEdit>("edtAccount")->maxLength(), 60);
    EXPECT_EQ(v.get<TYRNEdit>("edtPassword")->maxLength(), 15);
    EXPECT_EQ(v.get<TYRNEdit>("edtConventionPassword")->maxLength(), 60);
    EXPECT_EQ(v.get<TYRNEdit>("edtAccount")->placeholderText(), QStringLiteral("身份证件号码/手机号码/用户名"));
    EXPECT_EQ(v.get<TYRNEdit>("edtPassword")->placeholderText(), QStringLiteral("密码"));
    EXPECT_EQ(v.get<TYRNEdit>("edtConventionPassword")->placeholderText(), QStringLiteral("请输入密码"));
    // The error label exists from the start but stays hidden until there is something to report.
    EXPECT_FALSE(v.get<QLabel>("lbl_PwdError")->isVisibleTo(v.form));
    testsupport::saveScreenshot(v.form->grab().toImage(), QStringLiteral("Tfrm_LoginViewer_account"));
    // A real code, as the host would deliver it, waiting for its confirmation in real seconds.
    const QString bmp = h.host.dataFolder() + QStringLiteral("/code.bmp");
    QREncodeToFile(QStringLiteral("http://127.0.0.1/qr/confirm?code=1"), bmp, 2, 4, false, true, false, TQRLevel::L,
                   false, 0, 16777215);
    // The encoder writes a BMP file, while the identity delivers PNG bytes like the ones from
    // PngBytes(), so the picture is converted in memory.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // If the file could not be written or read, the QImage is null and save() fails, so the test
    // stops here instead of timing out later on a missing code.
    ASSERT_TRUE(QImage(bmp).save(&buffer, "PNG"));
    // Replaced before the click on the corner image, because that click opens the QR page and the
    // code is then fetched.
    h.identity->image = png;
    platform::SetClock(nullptr);
    // The point (28, 3) lies in the upper right half of the 32 by 32 corner image, the half that
    // reacts to clicks.
    QTest::mouseClick(v.get<TPNGImageState>("imgLogin"), Qt::LeftButton, {}, QPoint(28, 3));
    EXPECT_EQ(v.page(), QStringLiteral("spQRCode"));
    auto* code = v.get<TPNGImageState>("imgQRCode");
    // Two conditions, since the state number alone would not prove that a picture has been loaded
    // into it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return code->stateIndex() == 1 && !code->pngState1().isNull(); }, 5000));
    EXPECT_EQ(code->geometry(), QRect(120, 39, 131, 131));
    testsupport::saveScreenshot(v.form->grab().toImage(), QStringLiteral("Tfrm_LoginViewer_qrcode"));
    // Back to the account page first, because the link to the local page sits there and not on the
    // QR page.
    QTest::mouseClick(v.get<TPNGImageState>("imgLogin"), Qt::LeftButton, {}, QPoint(28, 3));
    v.clickLink("lblConvention");
    EXPECT_EQ(v.page(), QStringLiteral("spConvention"));
    testsupport::saveScreenshot(v.form->grab().toImage(), QStringLiteral("Tfrm_LoginViewer_local"));
}

// ---- the account road ----

struct TAccountCase
{
    const char* name;
    QString account;
    QString password;
    // What AccountLogin() returns: 0 lets the user in, and both 1 and -1 refuse.
    qint32 answer;
    // Empty means the host gave no reason; the viewer then shows its own text.
    QString hostError;
    QStringList messages;
    // 0 when the field check stops the attempt before the host is asked, otherwise 1.
    int logins;
    bool loggedIn;
};

class TfrmLoginViewerAccount : public testing::TestWithParam<TAccountCase>
{
};

TEST_P(TfrmLoginViewerAccount, ChecksTheFieldsThenAsksTheHost)
{
    const TAccountCase& c = GetParam();
    ViewerHost h(1);
    h.identity->accountAnswer = c.answer;
    h.identity->accountError = c.hostError;
    OpenViewer v;
    // An empty value leaves the field untouched, with its prompt still showing, which is the state
    // a user finds on opening the page.
    if (!c.account.isEmpty())
        QTest::keyClicks(v.get<TYRNEdit>("edtAccount"), c.account);
    if (!c.password.isEmpty())
        QTest::keyClicks(v.get<TYRNEdit>("edtPassword"), c.password);
    QTest::mouseClick(v.get<TYRNSpeedButton>("btnStatic"), Qt::LeftButton);

    EXPECT_EQ(h.messages(), c.messages);
    // A fatal check, because the first entry is read below and would not exist if no log-in had
    // arrived.
    ASSERT_EQ(h.identity->loginsSeen.size(), c.logins);
    if (c.logins) {
        // Blanks around the input are cut off before sending: the row with " zhang3 " must reach
        // the host as "zhang3".
        EXPECT_EQ(h.identity->loginsSeen[0].first, c.account.trimmed());
        EXPECT_EQ(h.identity->loginsSeen[0].second, c.password.trimmed());
        // The last password set must be an empty one: after the attempt the viewer overwrites what
        // it handed to the host.
        EXPECT_EQ(h.identity->account->passwordsSet().last(), QString()) << "the parameter forgets the password";
        EXPECT_TRUE(v.get<TYRNEdit>("edtPassword")->text().isEmpty()) << "the field is empty after the attempt";
    }
    // The prompt texts shown in the empty fields must never travel to the host as if the user had
    // typed them.
    for (const QString& sent : h.identity->account->accounts)
        EXPECT_NE(sent, QStringLiteral("身份证件号码/手机号码/用户名"));
    for (const QString& sent : h.identity->account->passwordsSet())
        EXPECT_NE(sent, QStringLiteral("密码"));
    EXPECT_EQ(v.form->modalResult() == vcl::mrOk, c.loggedIn);
    EXPECT_EQ(v.form->isVisible(), !c.loggedIn);
    // The button and the corner image must be usable again after success, refusal and a stopped
    // field check alike, or a user who mistyped could not try a second time.
    EXPECT_TRUE(v.get<TYRNSpeedButton>("btnStatic")->isEnabled());
    EXPECT_TRUE(v.get<TPNGImageState>("imgLogin")->isEnabled());
}

// The first row fills in just the password and the second just the account, so each field's
// message is seen alone. The refusals with 1 and with -1 share one fallback text, and a text from
// the host takes precedence over it.
INSTANTIATE_TEST_SUITE_P(
    Account, TfrmLoginViewerAccount,
    testing::Values(
        TAccountCase{
            "PromptCountsAsEmpty", {}, QStringLiteral("pw123"), 0, {}, {QStringLiteral("请输入登录账号。")}, 0, false},
        TAccountCase{"NoPassword", QStringLiteral("zhang3"), {}, 0, {}, {QStringLiteral("请输入密码。")}, 0, false},
        TAccountCase{"HostAnswersZero", QStringLiteral(" zhang3 "), QStringLiteral("pw123"), 0, {}, {}, 1, true},
        TAccountCase{"HostRefusesWithItsText",
                     QStringLiteral("zhang3"),
                     QStringLiteral("pw124"),
                     1,
                     QStringLiteral("账号或密码错误"),
                     {QStringLiteral("账号或密码错误")},
                     1,
                     false},
        TAccountCase{"HostRefusesWithoutText",
                     QStringLiteral("zhang3"),
                     QStringLiteral("pw124"),
                     1,
                     {},
                     {QStringLiteral("账号登录未通过，请核对账号和密码后重试。")},
                     1,
                     false},
        TAccountCase{"HostFailsWithoutText",
                     QStringLiteral("zhang3"),
                     QStringLiteral("pw124"),
                     -1,
                     {},
                     {QStringLiteral("账号登录未通过，请核对账号和密码后重试。")},
                     1,
                     false}),
    [](const testing::TestParamInfo<TAccountCase>& info) { return std::string(info.param.name); });

// ---- the local road and the shared lock ----

TEST(TfrmLoginViewerGui, FourWrongPasswordsCountDownTheFifthLocks)
{
    ViewerHost h(0);
    h.enablePassword();
    OpenViewer v;
    ASSERT_EQ(v.page(), QStringLiteral("spConvention"));
    // Five attempts use up all tries: the first four messages count down 4, 3, 2, 1 and the fifth
    // announces the lock.
    for (int i = 0; i < 5; ++i) {
        v.enterLocal(QStringLiteral("wrong%1pass").arg(i));
        EXPECT_TRUE(v.get<TYRNEdit>("edtConventionPassword")->text().isEmpty()) << "emptied after attempt " << i;
    }
    EXPECT_EQ(h.messages(),
              (QStringList{QStringLiteral("密码错误！您还有4次机会。"), QStringLiteral("密码错误！您还有3次机会。"),
                           QStringLiteral("密码错误！您还有2次机会。"), QStringLiteral("密码错误！您还有1次机会。"),
                           kLocked}));
    EXPECT_FALSE(v.localButton()->isEnabled());
    // 300 seconds are the five minutes of the message. The value must be stored at once and not on
    // closing, since the lock has to survive the end of the process.
    EXPECT_EQ(h.stored(QStringLiteral("LoginWaitSecond")), QStringLiteral("300")) << "written as it happened";
    v.enterLocal(kRight);
    EXPECT_TRUE(v.form->isVisible()) << "locked: even the right password gets no hearing";
    // One second into the lock leaves 300 - 1 = 299 seconds, shown as 4 minutes 59 seconds.
    v.tick();
    EXPECT_EQ(v.localButton()->caption(), QStringLiteral("4分59秒后重新登录"));
    // With the second above this makes 300, exactly the full time, at which the button comes back
    // with its plain caption and the stored waiting time returns to 0.
    v.tick(299);
    EXPECT_TRUE(v.localButton()->isEnabled());
    EXPECT_EQ(v.localButton()->caption(), QStringLiteral("登录"));
    EXPECT_EQ(h.stored(QStringLiteral("LoginWaitSecond")), QStringLiteral("0"));
    v.enterLocal(kRight);
    EXPECT_EQ(v.form->modalResult(), vcl::mrOk);
    // A single entry for the whole test: neither the wrong passwords nor the try during the lock
    // reported a log-in state.
    EXPECT_EQ(h.identity->loginStates, QList<qint32>{0});
}

TEST(TfrmLoginViewerGui, LockOutlivesClosingPageSwitchesAndAClockSetBack)
{
    ViewerHost h(2);
    h.enablePassword();
    OpenViewer v;
    ASSERT_NO_FATAL_FAILURE(v.lockOnLocalPage());

    // "实名登录" and back: the countdown stops on the way, the lock runs on, with no new tries.
    v.clickLink("lblIdentity");
    EXPECT_EQ(v.page(), QStringLiteral("spStatic"));
    EXPECT_FALSE(v.get<QTimer>("tmrLogin")->isActive());
    // The button is enabled on the way out although the stored lock still runs; coming back to the
    // local page has to read the store again and disable it.
    EXPECT_TRUE(v.localButton()->isEnabled());
    v.clickLink("lblConvention");
    EXPECT_FALSE(v.localButton()->isEnabled());
    v.enterLocal(kRight);
    EXPECT_TRUE(v.form->isVisible());

    // Closed 100 seconds into the lock, reopened 50 seconds later: about 150 seconds left.
    v.tick(100);
    v.close();
    // Moves the clock alone and fires no timer, which stands for time passing while the form is
    // hidden.
    h.clock.Advance(50'000);
    v.show();
    v.clickLink("lblConvention");
    EXPECT_FALSE(v.localButton()->isEnabled());
    v.tick();
    const QString caption = v.localButton()->caption();
    // 300 - 100 - 50 - 1 leaves 149 seconds, which is 2 minutes 29; one second less is accepted as
    // well.
    EXPECT_TRUE(caption == QStringLiteral("2分29秒后重新登录") || caption == QStringLiteral("2分28秒后重新登录"))
        << caption.toStdString();

    // The clock set back an hour: the lock neither ends nor shortens.
    v.close();
    // Taken naively, a clock one hour back would give a negative elapsed time; the lock must still
    // hold when the local page is opened.
    h.clock.Advance(-3'600'000);
    v.show();
    v.clickLink("lblConvention");
    EXPECT_FALSE(v.localButton()->isEnabled());
    v.enterLocal(kRight);
    EXPECT_TRUE(v.form->isVisible());

    // The password log-in form sees the same lock.
    v.close();
    // A different form reading the same stored lock: its button has to be disabled at its very
    // first showing, without a wrong password typed there.
    QPointer<TFrmKPRXLogin> other = new TFrmKPRXLogin();
    other->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(other));
    EXPECT_FALSE(findByName<TYRNSpeedButton>(other, "btn_Login")->isEnabled());
    delete other.data();
}

TEST(TfrmLoginViewerGui, ShownAgainDuringALockTheButtonCountsFromNowNotFromTheLastShowing)
{
    ViewerHost h(0);
    h.enablePassword();
    OpenViewer v;
    ASSERT_EQ(v.page(), QStringLiteral("spConvention"));
    for (int i = 0; i < 5; ++i)
        v.enterLocal(QStringLiteral("wrong%1pass").arg(i));
    // 40 seconds gone leave 260, that is 4 minutes 20.
    v.tick(40);
    ASSERT_EQ(v.localButton()->caption(), QStringLiteral("4分20秒后重新登录"));
    v.close();
    h.clock.Advance(120'000);
    v.show();
    ASSERT_EQ(v.page(), QStringLiteral("spConvention"));
    EXPECT_FALSE(v.localButton()->isEnabled());
    // The caption is reset on showing and changes with the first timer round. Had the old
    // countdown survived, the button would still read 4 minutes 20 here.
    EXPECT_EQ(v.localButton()->caption(), QStringLiteral("登录")) << "no countdown of the last showing";
    v.tick();
    // 300 - 40 - 120 - 1 = 139 seconds, or 2 minutes 19: the hidden two minutes count too.
    EXPECT_EQ(v.localButton()->caption(), QStringLiteral("2分19秒后重新登录"));
}

// ---- "实名登录" during a lock ----

struct TIdentityAwayCase
{
    const char* name;
    int awaySeconds; // on the account page; the lock is 40 seconds old when the local page is left
    bool storeCleared; // the stored lock ended meanwhile, as another form or process may have seen
    // The full time less both stretches, never below 0: 300 - 40 - 100 = 160 for an early return.
    int leftOnReturn; // seconds of lock left when the local page shows again; 0: free
    // One second less than leftOnReturn, because it is read after a tick: 160 becomes 159, shown
    // as 2 minutes 39. Empty where that state is never reached.
    const char* firstCaption; // after the first second back, while locked
};

// GoogleTest finds this overload by argument lookup and prints the case's name in reports; without
// it the struct would appear as raw bytes.
void PrintTo(const TIdentityAwayCase& c, std::ostream* os)
{
    *os << c.name;
}

class TfrmLoginViewerIdentityAway : public testing::TestWithParam<TIdentityAwayCase>
{
};

TEST_P(TfrmLoginViewerIdentityAway, StopsTheCountdownOnlyAndTheLocalPageResumesTheStoredLock)
{
    const TIdentityAwayCase& c = GetParam();
    ViewerHost h(2);
    h.enablePassword();
    OpenViewer v;
    ASSERT_NO_FATAL_FAILURE(v.lockOnLocalPage());
    v.tick(40);
    ASSERT_EQ(v.localButton()->caption(), QStringLiteral("4分20秒后重新登录"));

    // The stored values that make up the lock. They are compared as one list, so a change to any
    // of them during the page switch shows up.
    const QStringList keys{QStringLiteral("LoginWaitSecond"), QStringLiteral("LastWrongTime"),
                           QStringLiteral("LoginWrongCount"), QStringLiteral("LoginBootId"),
                           QStringLiteral("LoginBootTime")};
    const auto storedLock = [&] {
        QStringList values;
        for (const QString& key : keys)
            values << h.stored(key);
        return values;
    };
    const QStringList before = storedLock();
    // Arms the configuration so that the next write raises. Leaving the local page must not be
    // that write; the probe below takes the exception and thereby frees the configuration for the
    // writes that follow.
    h.access->UserConfig()->RaiseOnNextWrite();
    v.clickLink("lblIdentity");
    EXPECT_EQ(v.page(), QStringLiteral("spStatic"));
    EXPECT_FALSE(v.get<QTimer>("tmrLogin")->isActive()) << "the countdown stops";
    EXPECT_TRUE(v.localButton()->isEnabled());
    EXPECT_EQ(storedLock(), before);
    // Still armed: the switch wrote nothing at all.
    EXPECT_THROW(
        h.access->UserConfig()->WriteString(QStringLiteral("Probe"), QStringLiteral("Key"), QStringLiteral("1")),
        std::exception);

    h.clock.Advance(qint64(c.awaySeconds) * 1000);
    // Ends the lock behind the viewer's back. The form must believe the store on its return and
    // not a remaining time it remembered itself.
    if (c.storeCleared) {
        h.access->UserConfig()->WriteString(kSection, QStringLiteral("LoginWaitSecond"), QStringLiteral("0"));
        h.access->UserConfig()->WriteString(kSection, QStringLiteral("LoginWrongCount"), QStringLiteral("0"));
    }
    v.clickLink("lblConvention");
    ASSERT_EQ(v.page(), QStringLiteral("spConvention"));
    // With 0 the block is skipped: the lock has ended while the account page was showing, and the
    // local page must be free as soon as it appears, without a tick.
    if (c.leftOnReturn > 0) {
        EXPECT_FALSE(v.localButton()->isEnabled()) << "still locked";
        EXPECT_TRUE(v.get<QTimer>("tmrLogin")->isActive()) << "the countdown resumes";
        v.enterLocal(kRight);
        EXPECT_TRUE(v.form->isVisible()) << "locked: the right password gets no hearing";
        if (c.leftOnReturn > 1) {
            v.tick();
            EXPECT_EQ(v.localButton()->caption(), QString::fromUtf8(c.firstCaption));
            // One tick is spent above and one is kept for the end. From 160 the first leaves 159
            // and these 158 leave 1; from 2 the argument is 0 and nothing happens here.
            v.tick(c.leftOnReturn - 2);
            EXPECT_FALSE(v.localButton()->isEnabled()) << "a second short of the full time";
            EXPECT_EQ(v.localButton()->caption(), QStringLiteral("0分1秒后重新登录"));
        }
        v.tick();
    }
    EXPECT_TRUE(v.localButton()->isEnabled()) << "free after the full time";
    EXPECT_FALSE(v.get<QTimer>("tmrLogin")->isActive());
    EXPECT_EQ(v.localButton()->caption(), QStringLiteral("登录"));
    EXPECT_EQ(h.stored(QStringLiteral("LoginWaitSecond")), QStringLiteral("0"));
    // A wrong password is the probe for the counter: "4 tries left" means that it started again
    // from five, whether the lock ran out or was cleared in the store.
    v.enterLocal(QStringLiteral("wrong6pass"));
    EXPECT_EQ(h.messages().last(), QStringLiteral("密码错误！您还有4次机会。")) << "five tries again";
}

// The lock lasts 300 seconds and 40 are used before leaving, so 260 is the boundary: away for 258
// leaves 2 seconds, 259 leaves 1, and 260 or more leaves none.
INSTANTIATE_TEST_SUITE_P(Away, TfrmLoginViewerIdentityAway,
                         testing::Values(TIdentityAwayCase{"BackEarly", 100, false, 160, "2分39秒后重新登录"},
                                         TIdentityAwayCase{"BackWithTwoSecondsLeft", 258, false, 2, "0分1秒后重新登录"},
                                         TIdentityAwayCase{"BackWithOneSecondLeft", 259, false, 1, ""},
                                         TIdentityAwayCase{"BackAtTheFullTime", 260, false, 0, ""},
                                         TIdentityAwayCase{"BackLongAfter", 3600, false, 0, ""},
                                         TIdentityAwayCase{"StoredLockEndedMeanwhile", 100, true, 0, ""}),
                         [](const testing::TestParamInfo<TIdentityAwayCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(TfrmLoginViewerGui, TriesAreSharedWithThePasswordLogInForm)
{
    ViewerHost h(0);
    h.enablePassword();
    {
        OpenViewer v;
        v.enterLocal(QStringLiteral("wrong1pass"));
        v.enterLocal(QStringLiteral("wrong2pass"));
        // Closing and showing again in the middle of the series would give fresh tries if the
        // count lived in the form; after the third wrong password 5 - 3 = 2 must remain.
        v.close();
        v.show();
        v.enterLocal(QStringLiteral("wrong3pass"));
        EXPECT_EQ(h.messages().last(), QStringLiteral("密码错误！您还有2次机会。")) << "no new tries on showing again";
    }
    QPointer<TFrmKPRXLogin> other = new TFrmKPRXLogin();
    other->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(other));
    // The fourth try happens in the other form, after the viewer has been destroyed, so just the
    // stored count can lead to the message with one try left.
    auto* edit = findByName<TYRNEdit>(other, "edt_PassWord");
    edit->clear();
    QTest::keyClicks(edit, QStringLiteral("wrong4pass"));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(h.messages().last(), QStringLiteral("密码错误！您还有1次机会。"));
    delete other.data();
}

// The child process's part: four wrong passwords in the viewer on the parent's data folder, then
// killed with the viewer still open.
[[noreturn]] void FourWrongThenKilled(const QString& folder)
{
    // The child sets the host up by hand on the given folder, without a ViewerHost. It therefore
    // sees the parent's stored password and writes its wrong count to the place where the parent
    // will look.
    THostServices::instance().Reset();
    THostServices::instance().Configure(folder);
    LinkServiceLibrary();
    ClearHostInterfaceCache();
    // The creator holds its own reference to the identity, and the identity's default mode 0 leads
    // to the local page.
    auto identity = std::make_shared<TTestIdentity>();
    THostServices::instance().Factory()->SetCreator(IIdentityVerification::IID, [identity] { return identity; });
    OpenViewer v;
    // If a different page came up, the line below is not printed, and the parent fails on the
    // missing output instead of on a puzzling count.
    if (v.page() == QStringLiteral("spConvention")) {
        for (int i = 0; i < 4; ++i)
            v.enterLocal(QStringLiteral("wrong%1pass").arg(i));
        std::fputs("four wrong, now killed\n", stdout);
        // SIGKILL ends a process without emptying its stdio buffers, so the line would be lost
        // without this flush.
        std::fflush(stdout);
    }
    ::kill(::getpid(), SIGKILL);
    // Runs only if the signal did not end the process. It keeps the promise of [[noreturn]] and
    // counts as a normal exit, which the parent's check for a crash exit rejects.
    std::_Exit(4);
}

TEST(TfrmLoginViewerProcess, WrongPasswordsOutliveAKilledProcess)
{
    // The same test plays two parts: with this variable set it is the child and never gets past
    // the call below, otherwise it is the parent that starts the child.
    const QString childFolder = qEnvironmentVariable("QV_VIEWER_KILL_FOLDER");
    if (!childFolder.isEmpty())
        FourWrongThenKilled(childFolder);

    ViewerHost h(0);
    // Before the child starts, because the child reads the operator's password from this folder.
    h.enablePassword();
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QV_VIEWER_KILL_FOLDER"), h.host.dataFolder());
    child.setProcessEnvironment(env);
    // Starts this test program again, with a filter that selects just this test, so the child does
    // not run the whole suite.
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=TfrmLoginViewerProcess.WrongPasswordsOutliveAKilledProcess")});
    ASSERT_TRUE(child.waitForFinished(120'000)) << "the child did not end";
    // A process ended by a signal is reported as a crash, which proves that no orderly shutdown
    // had a chance to save the count late.
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit) << "exit code " << child.exitCode();
    // The proof that the four passwords were really entered; a child that died earlier would also
    // look like a crash.
    ASSERT_TRUE(child.readAllStandardOutput().contains("four wrong, now killed"));

    OpenViewer v;
    v.enterLocal(QStringLiteral("wrong5pass"));
    // The message list belongs to this process, so it holds one entry. 4 stored tries and 1 new
    // one make five, and the lock comes at once.
    EXPECT_EQ(h.messages(), QStringList{kLocked}) << "the fifth wrong password, though in a new process";
    EXPECT_FALSE(v.localButton()->isEnabled());
}

TEST(TfrmLoginViewerGui, ModeTwoWithoutLocalPasswordEntersAtOnce)
{
    ViewerHost h(2);
    OpenViewer v;
    // No local password has been enabled here, so the link has nothing to ask for and finishes the
    // log-in itself.
    v.clickLink("lblConvention");
    EXPECT_EQ(v.form->modalResult(), vcl::mrOk);
    EXPECT_FALSE(v.form->isVisible());
}

TEST(TfrmLoginViewerGui, RememberedPasswordOnlyWhenTheBoxIsTicked)
{
    ViewerHost h(0);
    h.enablePassword();
    {
        OpenViewer v;
        // Ticked before the password is entered, since the choice is taken over with the
        // successful log-in.
        QTest::mouseClick(v.get<TYRNCheckBox>("chkJZMM"), Qt::LeftButton);
        v.enterLocal(kRight);
        ASSERT_EQ(v.form->modalResult(), vcl::mrOk);
        v.show();
        EXPECT_TRUE(v.get<TYRNCheckBox>("chkJZMM")->isChecked());
        // On showing again the saved password is filled in; after the next close the field must be
        // empty again, so the text does not stay in a hidden form.
        EXPECT_EQ(v.get<TYRNEdit>("edtConventionPassword")->text(), kRight);
        v.close();
        EXPECT_TRUE(v.get<TYRNEdit>("edtConventionPassword")->text().isEmpty()) << "hidden: the field is empty";
    }
    // Switches remembering off but leaves the saved password in place. The new viewer must go by
    // the flag and not by whether something is stored.
    h.czy->SetRememberPassword(false);
    ASSERT_FALSE(h.czy->GetSavedPassword().isEmpty()) << "still saved, but not asked for";
    OpenViewer v;
    EXPECT_TRUE(v.get<TYRNEdit>("edtConventionPassword")->text().isEmpty());
}

TEST(TfrmLoginViewerGui, PasswordFieldsAreEmptyOnceHidden)
{
    ViewerHost h(2);
    h.enablePassword();
    OpenViewer v;
    QTest::keyClicks(v.get<TYRNEdit>("edtAccount"), QStringLiteral("zhang3"));
    // Typed and never submitted: the fields must be emptied on hiding even without an attempt to
    // log in.
    QTest::keyClicks(v.get<TYRNEdit>("edtPassword"), QStringLiteral("typed-not-sent"));
    v.clickLink("lblConvention");
    QTest::keyClicks(v.get<TYRNEdit>("edtConventionPassword"), QStringLiteral("typed-too"));
    v.close();
    EXPECT_TRUE(v.get<TYRNEdit>("edtPassword")->text().isEmpty());
    EXPECT_TRUE(v.get<TYRNEdit>("edtConventionPassword")->text().isEmpty());
    // Clearing a text field can leave the old text in its undo history, so an empty field alone
    // would not show that the password is gone.
    EXPECT_FALSE(v.get<TYRNEdit>("edtPassword")->isUndoAvailable());
    // The default "-" makes this fail if no password was set at all. Closing has to set an empty
    // one, and as it is the first entry, the typed text was not passed on before it.
    EXPECT_EQ(h.identity->account->passwordsSet().value(0, QStringLiteral("-")), QString());
    EXPECT_TRUE(h.identity->loginsSeen.isEmpty());
    v.show();
    EXPECT_TRUE(v.get<TYRNEdit>("edtPassword")->text().isEmpty()) << "the next ShowLongin finds nothing";
}

// ---- the local password verified in this run ----

// Every way through the viewer and the password form, and whether the company manager learns that
// the operator's local password was given: only the right local password counts.
struct TVerifiedRoad
{
    const char* name;
    int mode;
    bool localPassword; // the operator's local log-in password is on
    // Plays the steps on a viewer that is already open. It gets the host as well, because some
    // roads need a service answer set before the click.
    std::function<void(ViewerHost&, OpenViewer&)> play;
    bool loggedIn;
    bool verified;
};

void PrintTo(const TVerifiedRoad& c, std::ostream* os)
{
    *os << c.name;
}

class TfrmLoginViewerVerified : public testing::TestWithParam<TVerifiedRoad>
{
};

TEST_P(TfrmLoginViewerVerified, OnlyTheLocalPasswordCounts)
{
    const TVerifiedRoad& c = GetParam();
    ViewerHost h(c.mode);
    if (c.localPassword)
        h.enablePassword();
    TCompanyMgr* manager = CompanyManager();
    ASSERT_NE(manager, nullptr);
    // Each row starts unverified; otherwise a state left by an earlier test could pass for the
    // result of this one.
    ASSERT_FALSE(manager->IsLocalPasswordVerified());
    OpenViewer v;
    c.play(h, v);
    EXPECT_EQ(v.form->modalResult() == vcl::mrOk, c.loggedIn);
    EXPECT_EQ(manager->IsLocalPasswordVerified(), c.verified);
}

INSTANTIATE_TEST_SUITE_P(
    Roads, TfrmLoginViewerVerified,
    testing::Values(
        TVerifiedRoad{"LocalPageRightPassword", 0, true, [](ViewerHost&, OpenViewer& v) { v.enterLocal(kRight); }, true,
                      true},
        TVerifiedRoad{"LocalPageWrongPassword", 0, true,
                      [](ViewerHost&, OpenViewer& v) { v.enterLocal(QStringLiteral("wrong1pass")); }, false, false},
        TVerifiedRoad{"LocalPageOfModeTwo", 2, true,
                      [](ViewerHost&, OpenViewer& v) {
                          v.clickLink("lblConvention");
                          v.enterLocal(kRight);
                      },
                      true, true},
        TVerifiedRoad{"ModeTwoWithoutLocalPassword", 2, false,
                      [](ViewerHost&, OpenViewer& v) { v.clickLink("lblConvention"); }, true, false},
        TVerifiedRoad{"AccountPage", 1, true,
                      [](ViewerHost& h, OpenViewer& v) {
                          h.identity->accountAnswer = 0;
                          QTest::keyClicks(v.get<TYRNEdit>("edtAccount"), QStringLiteral("zhang3"));
                          QTest::keyClicks(v.get<TYRNEdit>("edtPassword"), QStringLiteral("pw123"));
                          QTest::mouseClick(v.get<TYRNSpeedButton>("btnStatic"), Qt::LeftButton);
                      },
                      true, false},
        TVerifiedRoad{"QRCodePage", 1, true,
                      [](ViewerHost& h, OpenViewer& v) {
                          // The answer 0 confirms the code when it is polled, so the viewer closes
                          // by itself. It is set before the page is opened, because polling may
                          // begin as soon as a code is there.
                          h.identity->pollAnswer = 0;
                          QTest::mouseClick(v.get<TPNGImageState>("imgLogin"), Qt::LeftButton, {}, QPoint(30, 2));
                          EXPECT_TRUE(QTest::qWaitFor([&] { return v.form->modalResult() == vcl::mrOk; }, 10000));
                      },
                      true, false}),
    [](const testing::TestParamInfo<TVerifiedRoad>& info) { return std::string(info.param.name); });

TEST(TfrmLoginViewerVerified, ThePasswordFormCountsTheRightPasswordOnly)
{
    ViewerHost h(0);
    h.enablePassword();
    TCompanyMgr* manager = CompanyManager();
    ASSERT_NE(manager, nullptr);
    QPointer<TFrmKPRXLogin> form = new TFrmKPRXLogin();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    auto* edit = findByName<TYRNEdit>(form, "edt_PassWord");
    // Empties the field before typing, so that the second password is not appended to what the
    // first attempt left.
    const auto enter = [&](const QString& password) {
        edit->clear();
        QTest::keyClicks(edit, password);
        QTest::keyClick(edit, Qt::Key_Return);
    };
    enter(QStringLiteral("wrong1pass"));
    EXPECT_FALSE(manager->IsLocalPasswordVerified());
    enter(kRight);
    EXPECT_EQ(form->modalResult(), vcl::mrOk);
    EXPECT_TRUE(manager->IsLocalPasswordVerified());
    delete form.data();
}

// ---- the corner image ----

struct TCornerCase
{
    const char* name;
    // Whether the test first moves to the QR page, so that the way back can be tried as well.
    bool fromQRPage;
    const char* widget;
    // at is measured from the upper left corner of this widget, not from the form.
    QPoint at;
    const char* page;
};

class TfrmLoginViewerCorner : public testing::TestWithParam<TCornerCase>
{
};

TEST_P(TfrmLoginViewerCorner, OnlyTheUpperRightHalfSwitches)
{
    const TCornerCase& c = GetParam();
    ViewerHost h(1);
    // No code is issued, so the page can be switched without a running query behind it.
    h.identity->issue = false;
    OpenViewer v;
    auto* corner = v.get<TPNGImageState>("imgLogin");
    if (c.fromQRPage) {
        // (31, 0) is the extreme upper right pixel, which counts as switching under the diagonal
        // rule the cases test.
        QTest::mouseClick(corner, Qt::LeftButton, {}, QPoint(31, 0));
        ASSERT_EQ(v.page(), QStringLiteral("spQRCode"));
    }
    const QString before = v.page();
    if (QString::fromLatin1(c.widget) == QLatin1String("imgLogin")) {
        // The hand shows exactly where a click switches.
        QTest::mouseMove(corner, c.at);
        // If the expected page equals the one before the click, the spot does not switch and must
        // show the arrow. The row for the tip image skips this, as the mouse is not moved over the
        // corner image there.
        EXPECT_EQ(corner->cursor().shape(),
                  before == QString::fromLatin1(c.page) ? Qt::ArrowCursor : Qt::PointingHandCursor);
    }
    QTest::mouseClick(v.get<QWidget>(c.widget), Qt::LeftButton, {}, c.at);
    EXPECT_EQ(v.page().toStdString(), c.page);
    const bool qr = v.page() == QStringLiteral("spQRCode");
    // The two images run opposite to each other: on the QR page the corner shows state 2 and the
    // tip state 1, on the account page the reverse.
    EXPECT_EQ(corner->stateIndex(), qr ? 2 : 1);
    EXPECT_EQ(v.get<TPNGImageState>("imgTip")->stateIndex(), qr ? 1 : 2);
    EXPECT_EQ(v.get<QLabel>("lblTitle")->text(), qr ? QStringLiteral("扫码登录") : QStringLiteral("账号登录"));
}

// A point switches when x is at least y. (16, 16) on the diagonal does, (16, 17) one pixel lower
// does not, and the same rule holds on both pages.
INSTANTIATE_TEST_SUITE_P(
    Corner, TfrmLoginViewerCorner,
    testing::Values(TCornerCase{"UpperRightToQR", false, "imgLogin", QPoint(30, 2), "spQRCode"},
                    TCornerCase{"OnTheDiagonalCounts", false, "imgLogin", QPoint(16, 16), "spQRCode"},
                    TCornerCase{"JustBelowTheDiagonalIgnored", false, "imgLogin", QPoint(16, 17), "spStatic"},
                    TCornerCase{"LowerLeftIgnored", false, "imgLogin", QPoint(2, 30), "spStatic"},
                    TCornerCase{"TipNeverSwitches", false, "imgTip", QPoint(90, 3), "spStatic"},
                    TCornerCase{"UpperRightBackToAccount", true, "imgLogin", QPoint(30, 2), "spStatic"},
                    TCornerCase{"LowerLeftStaysOnQR", true, "imgLogin", QPoint(3, 29), "spQRCode"}),
    [](const testing::TestParamInfo<TCornerCase>& info) { return std::string(info.param.name); });

// ---- the QR-code query's answers ----

struct TQRCase
{
    const char* name;
    bool issue;
    bool validImage;
    // 1 keeps waiting, 0 confirms, -1 fails with a message, and 2 ends like an expired code
    // without one.
    int pollAnswer;
    bool pollThrows;
    int code; // the code the query reports last
    int state; // imgQRCode's state afterwards; 0 when the dialog closed
    QStringList messages;
    // Part of a log line that must appear, or null where the log is not checked.
    const char* logged;
};

class TfrmLoginViewerQR : public testing::TestWithParam<TQRCase>
{
};

TEST_P(TfrmLoginViewerQR, EachCodeGivesItsImageMessageOrLogIn)
{
    const TQRCase& c = GetParam();
    ViewerHost h(1);
    h.identity->issue = c.issue;
    h.identity->pollAnswer = c.pollAnswer;
    h.identity->pollThrows = c.pollThrows;
    // These bytes are 40 long and no picture. The expected log line gives that length and the
    // first 16 bytes in hexadecimal, then dots, so the content never appears as readable text.
    if (!c.validImage)
        h.identity->image = QByteArray("not a png, but longer than sixteen bytes");
    // A code still waiting for its confirmation needs real seconds, or it would expire at once.
    if (c.code == 0)
        platform::SetClock(nullptr);
    OpenViewer v;
    auto* image = v.get<TPNGImageState>("imgQRCode");
    QTest::mouseClick(v.get<TPNGImageState>("imgLogin"), Qt::LeftButton, {}, QPoint(30, 2));
    ASSERT_EQ(v.page(), QStringLiteral("spQRCode"));
    if (c.state == 0) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !v.form->isVisible(); }, 10000));
        EXPECT_EQ(v.form->modalResult(), vcl::mrOk);
    } else {
        // Waits for the image and the messages together, because they need not change in the same
        // moment.
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return image->stateIndex() == c.state && h.messages() == c.messages; }, 10000));
        // Another 50 ms, so that a late change of the image after the wait would still be noticed
        // by the checks below.
        QTest::qWait(50);
        EXPECT_EQ(image->stateIndex(), c.state);
        EXPECT_EQ(image->geometry(), QRect(120, 39, 131, 131)) << "the image keeps its place and size";
        EXPECT_TRUE(v.form->isVisible());
    }
    EXPECT_EQ(h.messages(), c.messages);
    if (c.logged) {
        EXPECT_FALSE(h.host.logLines().filter(QString::fromUtf8(c.logged)).isEmpty()) << c.logged;
    }
    if (!c.validImage) {
        for (const QString& line : h.host.logLines())
            EXPECT_FALSE(line.contains(QStringLiteral("not a png"))) << "bytes logged as text";
    }
    if (c.state == 2) {
        // The refresh image fetches a new code.
        const int before = h.identity->acquired;
        // The answers are turned to success before the click, because the click starts the new
        // query at once.
        h.identity->issue = true;
        h.identity->image = PngBytes();
        h.identity->pollAnswer = 1;
        h.identity->pollThrows = false;
        platform::SetClock(nullptr); // real seconds: the new code stays shown
        QTest::mouseClick(image, Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor([&] { return image->stateIndex() == 1 && !image->pngState1().isNull(); }, 5000));
        // Exactly one new fetch per click. A refused request is not counted, so in the row without
        // an issued code the count goes from 0 to 1.
        EXPECT_EQ(h.identity->acquired, before + 1);
        v.close();
    }
}

// The rows for codes 0 and 2 with a valid image have the same service answers. They differ in the
// clock: on the real one the code stays on display, on the hand-moved one it expires.
INSTANTIATE_TEST_SUITE_P(
    Codes, TfrmLoginViewerQR,
    testing::Values(TQRCase{"Code0ImageShown", true, true, 1, false, 0, 1, {}, nullptr},
                    TQRCase{"Code0UnreadableImage",
                            true,
                            false,
                            1,
                            false,
                            0,
                            2,
                            {},
                            "加载二维码图片失败：40字节 6e6f74206120706e672c20627574206c..."},
                    TQRCase{"Code1NotIssued", false, true, 1, false, 1, 2, {kQRFailed}, nullptr},
                    TQRCase{"Code2Expired", true, true, 1, false, 2, 2, {}, nullptr},
                    TQRCase{"Code3Confirmed", true, true, 0, false, 3, 0, {}, "二维码扫码登录成功。"},
                    TQRCase{"Code4Failed", true, true, -1, false, 4, 2, {kQRFailed}, nullptr},
                    TQRCase{"Code5Raised", true, true, 1, true, 5, 2, {}, "二维码登录执行时发生异常。"},
                    TQRCase{"Code6LikeExpired", true, true, 2, false, 6, 2, {}, nullptr}),
    [](const testing::TestParamInfo<TQRCase>& info) { return std::string(info.param.name); });

// ---- links ----

class TUrlRecorder : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    // Called by name through the meta-object system when a URL is opened, so it must stay a slot
    // that takes one QUrl.
    void open(const QUrl& url) { opened.append(url); }
};

struct TLinkCase
{
    const char* name;
    const char* link;
    // The configured base address, to which the viewer adds the page's file name.
    QString base;
    // Empty when no page may be opened at all.
    QString opened;
    QStringList messages;
    bool browser = true; // false: nothing on the machine opens web pages
};

class TfrmLoginViewerLinks : public testing::TestWithParam<TLinkCase>
{
};

TEST_P(TfrmLoginViewerLinks, OpenWebPagesOnlyOverHttp)
{
    const TLinkCase& c = GetParam();
    ViewerHost h(2);
    h.enablePassword();
    h.access->SysConfig()->SetValue(QStringLiteral("GetWebBaseURL"), c.base);
    // Stands outside the block with the viewer, because the registered handlers point to it until
    // they are unset.
    TUrlRecorder recorder;
    // Without handlers the offscreen platform opens no page at all, as a machine without a browser.
    const char* const schemes[] = {"http", "https", "file", "ftp", "javascript"};
    if (c.browser) {
        for (const char* scheme : schemes)
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &recorder, "open");
    }
    {
        OpenViewer v;
        // This link sits on the QR page, so that page has to be opened before it can be clicked.
        if (QString::fromLatin1(c.link) == QLatin1String("lblRegister"))
            QTest::mouseClick(v.get<TPNGImageState>("imgLogin"), Qt::LeftButton, {}, QPoint(30, 2));
        v.clickLink(c.link);
    }
    // Removed before the recorder goes out of scope, since handlers are global and would otherwise
    // reach a destroyed object in a later test. Unsetting one that was never set is harmless.
    for (const char* scheme : schemes)
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    EXPECT_EQ(recorder.opened.size(), c.opened.isEmpty() ? 0 : 1);
    if (!c.opened.isEmpty() && !recorder.opened.isEmpty()) {
        EXPECT_EQ(recorder.opened[0].toString(), c.opened);
    }
    // Addresses with other schemes are refused silently: their rows expect neither an opened page
    // nor a message.
    EXPECT_EQ(h.messages(), c.messages);
}

// Rows with file, ftp, javascript or no scheme pin down that just http and https go through. The
// upper-case row passes too, as QUrl turns the scheme to lower case. The last row shows that a
// refused address is not offered for opening by hand either when the browser is missing.
INSTANTIATE_TEST_SUITE_P(
    Links, TfrmLoginViewerLinks,
    testing::Values(
        TLinkCase{"ForgottenPassword",
                  "lblResetIdentityPassword",
                  QStringLiteral("http://127.0.0.1:8080"),
                  QStringLiteral("http://127.0.0.1:8080/wjmm.html"),
                  {}},
        TLinkCase{"RegisterOverHttps",
                  "lblRegiste",
                  QStringLiteral("https://tax.example"),
                  QStringLiteral("https://tax.example/yhzc.html"),
                  {}},
        TLinkCase{"RegisterFromTheQRPage",
                  "lblRegister",
                  QStringLiteral("http://127.0.0.1:8080"),
                  QStringLiteral("http://127.0.0.1:8080/yhzc.html"),
                  {}},
        TLinkCase{"NoBaseForPassword",
                  "lblResetIdentityPassword",
                  QString(),
                  QString(),
                  {QStringLiteral("当前修改密码URL为空，无法打开对应网站。")}},
        TLinkCase{"NoBaseForRegister",
                  "lblRegiste",
                  QString(),
                  QString(),
                  {QStringLiteral("当前注册URL为空，无法打开对应网站。")}},
        TLinkCase{"NotAWebAddress", "lblRegiste", QStringLiteral("file:///etc"), QString(), {}},
        TLinkCase{"AFileOfAHost", "lblRegiste", QStringLiteral("file://tax.example"), QString(), {}},
        TLinkCase{"FtpOfAHost", "lblResetIdentityPassword", QStringLiteral("ftp://tax.example"), QString(), {}},
        TLinkCase{"ScriptWithAHost", "lblRegister", QStringLiteral("javascript://tax.example"), QString(), {}},
        TLinkCase{"NoScheme", "lblRegiste", QStringLiteral("tax.example"), QString(), {}},
        TLinkCase{"HttpInUpperCase",
                  "lblResetIdentityPassword",
                  QStringLiteral("HTTP://127.0.0.1:8080"),
                  QStringLiteral("http://127.0.0.1:8080/wjmm.html"),
                  {}},
        TLinkCase{"NoBrowserForPassword",
                  "lblResetIdentityPassword",
                  QStringLiteral("http://127.0.0.1:8080"),
                  QString(),
                  {QStringLiteral("未能打开浏览器，请在浏览器中打开以下网址：\nhttp://127.0.0.1:8080/wjmm.html")},
                  false},
        TLinkCase{"NoBrowserForRegister",
                  "lblRegiste",
                  QStringLiteral("https://tax.example"),
                  QString(),
                  {QStringLiteral("未能打开浏览器，请在浏览器中打开以下网址：\nhttps://tax.example/yhzc.html")},
                  false},
        TLinkCase{"NoBrowserForRegisterFromTheQRPage",
                  "lblRegister",
                  QStringLiteral("http://127.0.0.1:8080"),
                  QString(),
                  {QStringLiteral("未能打开浏览器，请在浏览器中打开以下网址：\nhttp://127.0.0.1:8080/yhzc.html")},
                  false},
        TLinkCase{"NoBrowserAndNotAWebAddress", "lblRegiste", QStringLiteral("file:///etc"), QString(), {}, false}),
    [](const testing::TestParamInfo<TLinkCase>& info) { return std::string(info.param.name); });

TEST(TfrmLoginViewerGui, NetworkSettingsAppDownloadAndTheResetLock)
{
    ViewerHost h(2);
    h.enablePassword();
    h.access->SysConfig()->SetValue(QStringLiteral("GetWebBaseURL"), QStringLiteral("http://127.0.0.1:8080"));
    platform::SetClock(nullptr); // real seconds, so the shown code waits for its confirmation
    // The reset's own lock, left by five wrong answers to its identity check.
    TPasswordLock reset = TPasswordLock::ForReset();
    // Five wrong tries set the reset's lock, which is separate from the log-in's: the local page
    // still opens below, and its reset link is disabled.
    for (int i = 0; i < 5; ++i)
        reset.WrongTry();
    OpenViewer v;
    // Forgets calls made while the viewer was opening, so the list below holds just what the click
    // caused.
    h.access->PlatformManager()->ClearCalls();
    v.clickLink("lbl_NetConfig");
    EXPECT_EQ(h.access->PlatformManager()->Calls(), QStringList{QStringLiteral("ShowNetworkSettings")});

    QTest::mouseClick(v.get<TPNGImageState>("imgLogin"), Qt::LeftButton, {}, QPoint(30, 2));
    // Waits for the first code, so that the second one counted further down can only come after
    // the download dialog.
    ASSERT_TRUE(QTest::qWaitFor([&] { return h.identity->acquired == 1; }, 5000));
    bool downloadShown = false;
    // Planned before the click, because the click does not return while the download dialog runs
    // modally. The timer fires inside the dialog's own event loop and ends it there.
    QTimer::singleShot(20, testsupport::testScope(), [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* form = qobject_cast<Tfrm_DownloadApp*>(w); form && form->isVisible()) {
                downloadShown = true;
                form->setModalResult(vcl::mrOk);
            }
        }
    });
    v.clickLink("lblDownloadApp");
    EXPECT_TRUE(downloadShown);
    EXPECT_TRUE(QTest::qWaitFor([&] { return h.identity->acquired == 2; }, 5000)) << "a new code after the download";

    // Two steps, as the link to the local page is found on the account page and not on the QR
    // page.
    v.clickLink("lblStatic");
    v.clickLink("lblConvention");
    ASSERT_EQ(v.page(), QStringLiteral("spConvention"));
    EXPECT_FALSE(v.get<QLabel>("lbl_ResetConventionPassword")->isEnabled()) << "the reset is locked";
}

// ---- registration ----

TEST(TfrmLoginViewerGui, RegisteredOnceAndTheSameFormServesEveryShowLongin)
{
    ViewerHost h(1);
    auto companies = THostServices::instance().KPRXCompanyManager();
    TModuleForms forms;
    // Goes through the module's registration instead of creating the form directly, so the viewer
    // is reached the way a caller of the company manager reaches it.
    forms.RegisterViews(*companies, nullptr);
    auto viewer = std::dynamic_pointer_cast<ILoginViewer>(companies->View(TCompanyView::Login));
    ASSERT_NE(viewer, nullptr);
    QList<Tfrm_LoginViewer*> shown;
    // Has to be called before each ShowLongin(), which blocks until the form closes. The timer is
    // single-shot, so each call closes one showing and records which form it saw.
    auto closeWhenShown = [&] {
        QTimer::singleShot(20, testsupport::testScope(), [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (auto* form = qobject_cast<Tfrm_LoginViewer*>(w); form && form->isVisible()) {
                    shown.append(form);
                    QTest::mouseClick(findByName<TPNGImageButtonEx>(form, "btnClose"), Qt::LeftButton);
                }
            }
        });
    };
    closeWhenShown();
    EXPECT_FALSE(viewer->ShowLongin(QString())) << "closed: not logged in";
    closeWhenShown();
    EXPECT_FALSE(viewer->ShowLongin(QString()));
    ASSERT_EQ(shown.size(), 2);
    // The same address twice means that the form was kept and shown again, not rebuilt for the
    // second call.
    EXPECT_EQ(shown[0], shown[1]) << "one form for every call";
    EXPECT_EQ(shown[0], forms.LoginViewerForm());
    EXPECT_FALSE(shown[0]->isVisible()) << "hidden between calls";
    // Takes the registration back, after which the manager must have no log-in view left to hand
    // out.
    forms.HandBack();
    EXPECT_EQ(companies->View(TCompanyView::Login), nullptr);
}

} // namespace

#include "TfrmLoginViewerGuiTest.moc"
