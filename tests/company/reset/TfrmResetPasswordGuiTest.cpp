#include "company/login/TFrmKPRXLogin.h"
#include "company/login/TFrmKPRXLoginReset.h"
#include "company/login/TPasswordLock.h"
#include "company/reset/TfrmResetPassword.h"

#include "platform/TClock.h"
#include "shell/HostAccess.h"

#include "host/services/TGlobalAccess.h"
#include "host/services/THostServices.h"
#include "host/services/store/TCZYManager.h"
#include "host/services/store/TDBAccess.h"
#include "host/services/store/TKPRXCompanyManager.h"
#include "host/services/ui/TUIService.h"
#include "host/tessalib/TSplashForm.h"
#include "shell/intf/TessalibIntf.h"
#include "tests/common/TestHost.h"
#include "tests/common/TestSupport.h"

#include "ui/controls/TYRNComboBox.h"
#include "ui/controls/TYRNEdit.h"
#include "ui/controls/TYRNSpeedButton.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPointer>
#include <QSqlError>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using testsupport::findByName;
using testsupport::typeText;

namespace {

const QString kIdCard = QStringLiteral("居民身份证");
const QString kPassport = QStringLiteral("外国护照");

struct TPerson
{
    QString name;
    int type;
    QString number;
};

struct ResetHost
{
    ResetHost()
    {
        ClearHostInterfaceCache();
        access = THostServices::instance().GlobalAccess();
        czy = THostServices::instance().CZYManager();
    }
    QStringList messages() const { return access->UIService()->MessageTexts(); }
    void addCompany()
    {
        QString message;
        ASSERT_TRUE(THostServices::instance().KPRXCompanyManager()->Register(
            QStringLiteral("91110000MA00000001"), QStringLiteral("测试企业"), QStringLiteral("acct"), 0, message))
            << message.toStdString();
    }
    void addPersons(const std::vector<TPerson>& persons)
    {
        for (const TPerson& p : persons) {
            QString error;
            const bool stored = access->DBAccess()->connection()->withDatabase([&](QSqlDatabase& db) {
                QSqlQuery q(db);
                q.prepare(QStringLiteral("INSERT INTO NSRJCXXZB (KJYWRID, XM, ZZLX, ZZHM) VALUES (1, ?, ?, ?)"));
                q.addBindValue(p.name);
                q.addBindValue(p.type);
                q.addBindValue(p.number);
                const bool ok = q.exec();
                error = q.lastError().text();
                return ok;
            });
            ASSERT_TRUE(stored) << error.toStdString();
        }
    }

    testsupport::TestHost host;
    std::shared_ptr<TGlobalAccess> access;
    std::shared_ptr<TCZYManager> czy;
    platform::TManualClock clock;
    platform::TClockOverride useClock{&clock};
};

const std::vector<TPerson> kFive{{QStringLiteral("张三"), 201, QStringLiteral("110101199001011234")},
                                 {QStringLiteral("李四"), 201, QStringLiteral("110101198502023456")},
                                 {QStringLiteral("John Smith"), 227, QStringLiteral("P1234567")},
                                 {QStringLiteral("王五"), 201, QStringLiteral("110101197003037890")},
                                 {QStringLiteral("赵六"), 201, QStringLiteral("11010119950404001X")}};

// The dialog's controls by their names.
struct Page
{
    explicit Page(QWidget* dlg)
        : dlg(dlg)
        , pages(findByName<QStackedWidget>(dlg, "pcMain"))
        , next(findByName<TYRNSpeedButton>(dlg, "btnNext"))
        , cancel(findByName<TYRNSpeedButton>(dlg, "btnCancle"))
        , ok(findByName<TYRNSpeedButton>(dlg, "btnOk"))
        , password(findByName<TYRNEdit>(dlg, "edtXMM"))
        , confirmation(findByName<TYRNEdit>(dlg, "edtQRMM"))
    {
    }
    QString current() const { return pages->currentWidget()->objectName(); }
    QWidget* row(int i) const { return findByName<QWidget>(dlg, QStringLiteral("pnlNsr%1").arg(i).toLatin1()); }
    TYRNEdit* edit(const char* base, int i) const
    {
        return findByName<TYRNEdit>(dlg, QStringLiteral("%1%2").arg(QLatin1String(base)).arg(i).toLatin1());
    }
    TYRNComboBox* type(int i) const
    {
        return findByName<TYRNComboBox>(dlg, QStringLiteral("cboZZLX%1").arg(i).toLatin1());
    }
    bool loaded() const { return type(1)->count() > 1; }
    void enterPerson(int i, const QString& name, const QString& typeName, const QString& number) const
    {
        edit("edtXM", i)->clear();
        if (!name.isEmpty())
            typeText(edit("edtXM", i), name);
        type(i)->setCurrentIndex(typeName.isEmpty() ? 0 : type(i)->findText(typeName));
        edit("edtZZHM", i)->clear();
        if (!number.isEmpty())
            typeText(edit("edtZZHM", i), number);
    }
    void enterPerson(int i, const TPerson& p, const QString& typeName = kIdCard) const
    {
        enterPerson(i, p.name, typeName, p.number);
    }
    void clickNext() const { QTest::mouseClick(next, Qt::LeftButton); }
    void enterPasswords(const QString& a, const QString& b) const
    {
        password->clear();
        confirmation->clear();
        QTest::keyClicks(password, a);
        QTest::keyClicks(confirmation, b);
        clickNext();
    }

    QWidget* dlg;
    QStackedWidget* pages;
    TYRNSpeedButton* next;
    TYRNSpeedButton* cancel;
    TYRNSpeedButton* ok;
    TYRNEdit* password;
    TYRNEdit* confirmation;
};

// A dialog shown modelessly; it frees itself once closed.
struct OpenDialog
{
    OpenDialog()
        : dlg(new TfrmResetPassword())
        , page(dlg)
    {
        dlg->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dlg));
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return dlg.isNull() || !dlg->findChild<QTimer*>("tmrLoadData")->isActive(); }, 2000));
    }
    ~OpenDialog() { delete dlg.data(); }
    QPointer<TfrmResetPassword> dlg;
    Page page;
};

} // namespace

struct TRefusalCase
{
    const char* what;
    int row; // the row under test; row 1 holds a right person when it is row 2
    const char* name;
    const char* typeName;
    const char* number;
    const char* message; // null: the "does not exist" text for these values
};

TEST(TfrmResetPasswordGui, IdentityRefusalsStayOnTheFirstPage)
{
    ResetHost h;
    h.addCompany();
    h.addPersons({kFive[0], {QStringLiteral("Li Si"), 201, QStringLiteral("E12345678")}});
    OpenDialog o;
    ASSERT_TRUE(o.page.loaded());
    EXPECT_FALSE(o.page.row(1)->isHidden());
    EXPECT_FALSE(o.page.row(2)->isHidden());
    EXPECT_TRUE(o.page.row(3)->isHidden());
    EXPECT_EQ(o.page.type(1)->itemText(0), QStringLiteral("－请选择－"));
    EXPECT_EQ(o.page.type(1)->count(), 9);

    const char* empty = "姓名、证照类型、证照号码不能为空！";
    const TRefusalCase cases[] = {
        {"everything empty", 1, "", "", "", empty},
        {"type left at the prompt", 1, "张三", "", "110101199001011234", empty},
        {"blank name", 1, "  ", "居民身份证", "110101199001011234", empty},
        {"no number on the second row", 2, "Li Si", "居民身份证", "", empty},
        {"wrong number", 1, "张三", "居民身份证", "110101199001019999", nullptr},
        {"wrong type", 1, "张三", "外国护照", "110101199001011234", nullptr},
        {"same person twice", 2, "张三", "居民身份证", "110101199001011234", nullptr},
        {"name differs in case", 2, "li si", "居民身份证", "E12345678", nullptr},
    };
    for (const TRefusalCase& c : cases) {
        SCOPED_TRACE(c.what);
        h.access->UIService()->ClearMessages();
        if (c.row == 2)
            o.page.enterPerson(1, kFive[0]);
        o.page.enterPerson(c.row, QString::fromUtf8(c.name), QString::fromUtf8(c.typeName),
                           QString::fromUtf8(c.number));
        o.page.clickNext();
        const QString expected = c.message
            ? QString::fromUtf8(c.message)
            : QStringLiteral("姓名：%1 证照类型：%2 证照号码：%3\n\r在系统中不存在，请重新输入！")
                  .arg(QString::fromUtf8(c.name).trimmed(), QString::fromUtf8(c.typeName), QString::fromUtf8(c.number));
        EXPECT_EQ(h.messages(), QStringList{expected});
        EXPECT_EQ(o.page.current(), QStringLiteral("tsStep1"));
    }
    testsupport::saveScreenshot(o.dlg->grab().toImage(), QStringLiteral("TfrmResetPassword-identity"));
}

TEST(TfrmResetPasswordGui, OnePersonShowsOneRowThatMustMatch)
{
    ResetHost h;
    h.addCompany();
    h.addPersons({kFive[2]});
    OpenDialog o;
    ASSERT_TRUE(o.page.loaded());
    EXPECT_TRUE(o.page.row(2)->isHidden());
    EXPECT_TRUE(o.page.row(3)->isHidden());
    o.page.enterPerson(1, kFive[2], kPassport);
    o.page.clickNext();
    EXPECT_TRUE(h.messages().isEmpty()) << h.messages().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(o.page.current(), QStringLiteral("tsStep2"));
}

TEST(TfrmResetPasswordGui, FivePersonsNeedThreeDifferentOnes)
{
    ResetHost h;
    h.addCompany();
    h.addPersons(kFive);
    OpenDialog o;
    ASSERT_TRUE(o.page.loaded());
    for (int i = 1; i <= 3; ++i)
        EXPECT_FALSE(o.page.row(i)->isHidden()) << i;

    o.page.enterPerson(1, kFive[4]);
    o.page.enterPerson(2, kFive[1]);
    o.page.enterPerson(3, kFive[4]);
    o.page.clickNext();
    ASSERT_EQ(h.messages().size(), 1);
    EXPECT_TRUE(h.messages().first().startsWith(QStringLiteral("姓名：赵六 "))) << "one person cannot pass twice";
    EXPECT_EQ(o.dlg->focusWidget(), o.page.edit("edtXM", 3));
    EXPECT_EQ(o.page.current(), QStringLiteral("tsStep1"));

    o.page.enterPerson(3, kFive[3]);
    o.page.clickNext();
    EXPECT_EQ(h.messages().size(), 1) << "matches start afresh with every attempt";
    EXPECT_EQ(o.page.current(), QStringLiteral("tsStep2"));
    EXPECT_EQ(o.page.dlg->property("visible").toBool(), true);
}

TEST(TfrmResetPasswordGui, PasswordRulesThenResetLeavesAVerifiableHash)
{
    ResetHost h;
    h.addCompany();
    h.addPersons({kFive[0]});
    ASSERT_EQ(h.czy->SetPassword(QStringLiteral("OldPass#1")), 0);
    const QString fresh = QStringLiteral("NewPass2024!");

    bool ran = false;
    bool result = true;
    QTimer::singleShot(0, testsupport::testScope(), [&] {
        TfrmResetPassword* dlg = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<TfrmResetPassword*>(w); d && d->isVisible())
                dlg = d;
        ASSERT_NE(dlg, nullptr);
        ran = true;
        Page page(dlg);
        ASSERT_TRUE(QTest::qWaitFor([&] { return page.loaded(); }, 2000));
        page.enterPerson(1, kFive[0]);
        page.clickNext();
        ASSERT_EQ(page.current(), QStringLiteral("tsStep2"));
        testsupport::saveScreenshot(dlg->grab().toImage(), QStringLiteral("TfrmResetPassword-password"));

        h.access->UIService()->ClearMessages();
        page.enterPasswords(QString(), QString());
        page.enterPasswords(fresh, QString());
        page.enterPasswords(QStringLiteral("abcdefgh"), QStringLiteral("abcdefgh"));
        page.enterPasswords(QStringLiteral("ab1"), QStringLiteral("ab1"));
        EXPECT_EQ(h.messages(),
                  (QStringList{QStringLiteral("请输入登录密码。"), QStringLiteral("两次输入的密码不一致。"),
                               QStringLiteral("密码须由字母、数字和符号中的至少两种组成。"),
                               QStringLiteral("密码长度须为8-20位。")}));
        EXPECT_EQ(dlg->focusWidget(), page.password);
        EXPECT_EQ(page.current(), QStringLiteral("tsStep2"));
        EXPECT_EQ(h.czy->VerifyPassword(QStringLiteral("OldPass#1")), 0) << "refusals keep the old password";

        const QRect nextPlace = page.next->geometry();
        page.enterPasswords(fresh, fresh);
        EXPECT_EQ(h.messages().size(), 4);
        EXPECT_EQ(page.current(), QStringLiteral("tsStep3"));
        EXPECT_TRUE(page.next->isHidden());
        EXPECT_TRUE(page.cancel->isHidden());
        EXPECT_FALSE(page.ok->isHidden());
        EXPECT_EQ(page.ok->geometry(), nextPlace);
        EXPECT_TRUE(page.password->text().isEmpty());
        testsupport::saveScreenshot(dlg->grab().toImage(), QStringLiteral("TfrmResetPassword-success"));
        QTest::mouseClick(page.ok, Qt::LeftButton);
    });
    // Through the log-in form's link.
    result = ShowPasswordReset(nullptr);
    EXPECT_TRUE(ran);
    EXPECT_TRUE(result);
    EXPECT_EQ(h.czy->VerifyPassword(fresh), 0);
    EXPECT_NE(h.czy->VerifyPassword(QStringLiteral("OldPass#1")), 0);
    for (const QString& line : h.host.logLines()) {
        EXPECT_FALSE(line.contains(fresh)) << line.toStdString();
        EXPECT_FALSE(line.contains(QStringLiteral("abcdefgh"))) << line.toStdString();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<TfrmResetPassword*>(w), nullptr) << "freed after closing";
}

TEST(TfrmResetPasswordGui, EmptyPersonTableRefusesAndCloses)
{
    ResetHost h;
    h.addCompany();
    ASSERT_EQ(h.czy->SetPassword(QStringLiteral("OldPass#1")), 0);
    bool sawSecondPage = false;
    QTimer::singleShot(0, testsupport::testScope(), [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<TfrmResetPassword*>(w); d && d->isVisible()) {
                Page page(d);
                sawSecondPage = page.current() != QStringLiteral("tsStep1");
            }
    });
    QTimer failsafe;
    failsafe.setSingleShot(true);
    QObject::connect(&failsafe, &QTimer::timeout, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<TfrmResetPassword*>(w))
                d->setModalResult(3); // only if the dialog failed to close itself
    });
    failsafe.start(3000);
    EXPECT_EQ(ShowResetPasswordDialog(nullptr), false);
    EXPECT_TRUE(failsafe.isActive()) << "the dialog closed itself";
    EXPECT_FALSE(sawSecondPage);
    ASSERT_EQ(h.messages().size(), 1);
    EXPECT_TRUE(h.messages().first().contains(QStringLiteral("无法验证")));
    EXPECT_EQ(h.czy->VerifyPassword(QStringLiteral("OldPass#1")), 0);
}

TEST(TfrmResetPasswordGui, NoValidCompanyLeavesNoTypeToChoose)
{
    ResetHost h;
    h.addPersons({kFive[0]});
    OpenDialog o;
    EXPECT_FALSE(o.page.loaded());
    EXPECT_EQ(h.messages().size(), 1);
    EXPECT_FALSE(h.host.logLines().filter(QStringLiteral("[TfrmResetPassword.tmrLoadDataTimer]")).isEmpty());
    o.page.enterPerson(1, kFive[0].name, QString(), kFive[0].number);
    o.page.clickNext();
    EXPECT_EQ(h.messages().last(), QStringLiteral("姓名、证照类型、证照号码不能为空！"));
    EXPECT_EQ(o.page.current(), QStringLiteral("tsStep1"));
}

namespace {

const QString kResetLocked = QStringLiteral("抱歉，身份验证已失败5次，找回密码将锁定，请5分钟后重试");

TfrmResetPassword* visibleResetDialog()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<TfrmResetPassword*>(w); d && d->isVisible())
            return d;
    return nullptr;
}

// Ends a reset dialog that is still open after ms, and tells whether it had to.
struct ResetFailsafe
{
    explicit ResetFailsafe(int ms = 3000)
    {
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            if (TfrmResetPassword* d = visibleResetDialog()) {
                fired = true;
                d->setModalResult(3);
            }
        });
        timer.start(ms);
    }
    QTimer timer;
    bool fired = false;
};

// A log-in form shown without a modal run.
struct LoginForm
{
    LoginForm()
        : form(new TFrmKPRXLogin())
    {
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form));
    }
    ~LoginForm() { delete form.data(); }
    QLabel* link() { return findByName<QLabel>(form, "lbl_ResetPassword"); }
    // True when a reset dialog came up; it is cancelled.
    bool clickLink()
    {
        bool opened = false;
        QTimer::singleShot(0, testsupport::testScope(), [&] {
            if (TfrmResetPassword* d = visibleResetDialog()) {
                opened = true;
                EXPECT_TRUE(QTest::qWaitFor([&] { return !d->findChild<QTimer*>("tmrLoadData")->isActive(); }, 2000));
                QTest::mouseClick(findByName<TYRNSpeedButton>(d, "btnCancle"), Qt::LeftButton);
            }
        });
        ResetFailsafe failsafe;
        QTest::mouseClick(link(), Qt::LeftButton);
        QTest::qWait(20);
        EXPECT_FALSE(failsafe.fired);
        return opened;
    }
    QPointer<TFrmKPRXLogin> form;
};

} // namespace

TEST(TfrmResetPasswordGui, FiveWrongAnswersLockTheResetAndDisableItsLink)
{
    ResetHost h;
    h.addCompany();
    h.addPersons({kFive[0]});
    ASSERT_EQ(h.czy->SetPassword(QStringLiteral("OldPass#1")), 0);
    LoginForm login;
    ASSERT_TRUE(login.link()->isEnabled());

    bool ran = false;
    QTimer::singleShot(0, testsupport::testScope(), [&] {
        TfrmResetPassword* dlg = visibleResetDialog();
        ASSERT_NE(dlg, nullptr);
        const QPointer<TfrmResetPassword> open(dlg);
        Page page(dlg);
        ASSERT_TRUE(QTest::qWaitFor([&] { return page.loaded(); }, 2000));
        for (int i = 0; i < 4; ++i) {
            page.enterPerson(1, kFive[0].name, kIdCard, QStringLiteral("11010119900101%1").arg(2000 + i));
            page.clickNext();
        }
        page.enterPerson(1, QString(), kIdCard, kFive[0].number); // an empty field is no wrong answer
        page.clickNext();
        ASSERT_FALSE(open.isNull());
        EXPECT_EQ(page.current(), QStringLiteral("tsStep1"));
        EXPECT_EQ(h.messages().size(), 5);
        page.enterPerson(1, kFive[0], kPassport); // the fifth wrong answer
        page.clickNext();
        ran = true;
    });
    ResetFailsafe failsafe;
    QTest::mouseClick(login.link(), Qt::LeftButton);
    ASSERT_TRUE(ran);
    EXPECT_FALSE(failsafe.fired) << "the locked reset closes itself";
    EXPECT_EQ(h.messages().last(), kResetLocked);
    EXPECT_FALSE(login.link()->isEnabled()) << "the link of the form it came from";
    EXPECT_TRUE(findByName<TYRNSpeedButton>(login.form, "btn_Login")->isEnabled()) << "the log-in is not locked";

    h.clock.Advance(1'000);
    {
        LoginForm another;
        EXPECT_FALSE(another.link()->isEnabled()) << "a new form";
        EXPECT_FALSE(another.clickLink()) << "a disabled link opens nothing";
    }
    // Asked for anyway: refused at once, never reaching a password page.
    h.access->UIService()->ClearMessages();
    bool sawSecondPage = false;
    QTimer::singleShot(0, testsupport::testScope(), [&] {
        if (TfrmResetPassword* d = visibleResetDialog())
            sawSecondPage = Page(d).current() != QStringLiteral("tsStep1");
    });
    {
        ResetFailsafe refusal;
        EXPECT_FALSE(ShowResetPasswordDialog(nullptr));
        EXPECT_FALSE(refusal.fired);
    }
    EXPECT_FALSE(sawSecondPage);
    EXPECT_EQ(h.messages(), QStringList{QStringLiteral("身份验证失败次数过多，找回密码已锁定，请4分59秒后重试")});

    // Once the lock has run out by the clock, the link works again, with five answers.
    h.clock.Advance(298'000);
    QMetaObject::invokeMethod(findByName<QTimer>(login.form, "tmrResetLock"), "timeout");
    EXPECT_FALSE(login.link()->isEnabled()) << "a second is left";
    h.clock.Advance(1'000);
    QMetaObject::invokeMethod(findByName<QTimer>(login.form, "tmrResetLock"), "timeout");
    EXPECT_TRUE(login.link()->isEnabled());
    EXPECT_FALSE(findByName<QTimer>(login.form, "tmrResetLock")->isActive());
    EXPECT_TRUE(login.clickLink());
}

TEST(TfrmResetPasswordGui, CancelledBeforeLoadingLoadsNothing)
{
    ResetHost h;
    h.addCompany();
    h.addPersons({kFive[0]});
    LoginForm login;
    QTimer::singleShot(0, testsupport::testScope(), [] {
        if (TfrmResetPassword* d = visibleResetDialog())
            QTest::mouseClick(findByName<TYRNSpeedButton>(d, "btnCancle"), Qt::LeftButton);
    });
    QTest::mouseClick(login.link(), Qt::LeftButton);
    QTest::qWait(50); // longer than the loading tick
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(visibleResetDialog(), nullptr);
    EXPECT_TRUE(h.messages().isEmpty());
}

TEST(TfrmResetPasswordGui, LinkStaysUsableDuringThePasswordLock)
{
    ResetHost h;
    h.addCompany();
    h.addPersons({kFive[0]});
    ASSERT_EQ(h.czy->SetPassword(QStringLiteral("OldPass#1")), 0);
    h.czy->SetLoginPasswordEnabled(true);
    LoginForm login;
    auto* edit = findByName<TYRNEdit>(login.form, "edt_PassWord");
    for (int i = 0; i < 5; ++i) {
        edit->clear();
        QTest::keyClicks(edit, QStringLiteral("wrong%1pass").arg(i));
        QTest::keyClick(edit, Qt::Key_Return);
    }
    ASSERT_FALSE(findByName<TYRNSpeedButton>(login.form, "btn_Login")->isEnabled());
    EXPECT_TRUE(login.link()->isEnabled());
    EXPECT_TRUE(login.clickLink());
}

TEST(TfrmResetPasswordGui, PasswordFieldsLeaveTheClipboardAndRefusePaste)
{
    ResetHost h;
    h.addCompany();
    h.addPersons({kFive[0]});
    OpenDialog o;
    ASSERT_TRUE(o.page.loaded());
    o.page.enterPerson(1, kFive[0]);
    o.page.clickNext();
    ASSERT_EQ(o.page.current(), QStringLiteral("tsStep2"));
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QString copied = QStringLiteral("copied elsewhere");
    clipboard->setText(copied);
    for (TYRNEdit* edit : {o.page.password, o.page.confirmation}) {
        SCOPED_TRACE(edit->objectName().toStdString());
        edit->setFocus();
        QTest::mouseClick(edit, Qt::LeftButton);
        QTest::keyClicks(edit, QStringLiteral("Ab1"));
        testsupport::tryToPaste(edit, copied);
        EXPECT_EQ(edit->text(), QStringLiteral("Ab1"));
        EXPECT_EQ(clipboard->text(), copied);
    }
}

// The loading's messages, reached by "忘记登录密码？" on the password form (or, while the reset is
// locked and that link disabled, by the reset's own function): none of them shows while the
// "正在加载数据" splash is still up.
struct TLoadMessageCase
{
    const char* name;
    bool company;
    bool persons;
    bool resetLocked;
    const char* message;
};

void PrintTo(const TLoadMessageCase& c, std::ostream* os)
{
    *os << c.name;
}

class TfrmResetPasswordLoadMessages : public testing::TestWithParam<TLoadMessageCase>
{
};

TEST_P(TfrmResetPasswordLoadMessages, NeverUnderTheSplash)
{
    const TLoadMessageCase& c = GetParam();
    ResetHost h;
    if (c.company)
        h.addCompany();
    if (c.persons)
        h.addPersons({kFive[0]});
    if (c.resetLocked) {
        TPasswordLock reset = TPasswordLock::ForReset();
        reset.Load();
        for (int i = 0; i < TPasswordLock::MaxTries; ++i)
            reset.WrongTry();
    }
    QList<bool> underSplash;
    h.access->UIService()->SetObserver([&](const TUIMessage&) {
        const TSplashForm* splash = tessalib::CurrentSplash();
        underSplash << (splash && splash->isVisible());
    });
    LoginForm login;
    // A dialog that stays open after its message is cancelled.
    QTimer::singleShot(0, testsupport::testScope(), [] {
        if (TfrmResetPassword* d = visibleResetDialog()) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return !d->findChild<QTimer*>("tmrLoadData")->isActive(); }, 2000));
            if (d->isVisible())
                QTest::mouseClick(findByName<TYRNSpeedButton>(d, "btnCancle"), Qt::LeftButton);
        }
    });
    ResetFailsafe failsafe;
    // A locked reset keeps the link disabled: then asked for as the dialog's own function.
    if (c.resetLocked) {
        EXPECT_FALSE(login.link()->isEnabled());
        ShowResetPasswordDialog(login.form);
    } else {
        QTest::mouseClick(login.link(), Qt::LeftButton);
    }
    h.access->UIService()->SetObserver({});
    EXPECT_FALSE(failsafe.fired);
    ASSERT_FALSE(h.messages().isEmpty());
    EXPECT_EQ(h.messages().first(), QString::fromUtf8(c.message));
    EXPECT_EQ(underSplash, QList<bool>(h.messages().size(), false));
    const TSplashForm* splash = tessalib::CurrentSplash();
    EXPECT_FALSE(splash && splash->isVisible()) << "the splash is down once the loading ended";
}

INSTANTIATE_TEST_SUITE_P(Loading, TfrmResetPasswordLoadMessages,
                         testing::Values(TLoadMessageCase{"NobodyToVerifyAgainst", true, false, false,
                                                          "当前系统中没有人员信息，无法验证您的身份，不能找回密码。"},
                                         TLoadMessageCase{"NoValidCompany", false, true, false,
                                                          "系统中没有有效的扣缴义务人信息，无法验证身份。"},
                                         TLoadMessageCase{"ResetLocked", true, true, true,
                                                          "身份验证失败次数过多，找回密码已锁定，请5分0秒后重试"}),
                         [](const testing::TestParamInfo<TLoadMessageCase>& info) {
                             return std::string(info.param.name);
                         });
