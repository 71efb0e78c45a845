#include "company/login/TFrmKPRXLogin.h"
#include "company/login/TFrmKPRXLoginIntf.h"

#include "company/login/TPasswordLock.h"
#include "platform/TClock.h"
#include "shell/HostAccess.h"
#include "shell/ModuleDates.h"
#include "shell/ServiceLink.h"
#include "shell/TraceLog.h"

#include "host/services/TGlobalAccess.h"
#include "host/services/THostServices.h"
#include "host/services/config/TUserConfig.h"
#include "host/services/store/TCZYManager.h"
#include "host/services/store/TKPRXCompanyManager.h"
#include "host/services/store/TPlatformManager.h"
#include "host/services/ui/TUIService.h"
#include "tests/common/TestHost.h"
#include "tests/common/TestSupport.h"

#include "ui/controls/TPNGImageButton.h"
#include "ui/controls/TQmrtPanel.h"
#include "ui/controls/TYRNCheckBox.h"
#include "ui/controls/TYRNEdit.h"
#include "ui/controls/TYRNSpeedButton.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include <unistd.h>

#include <gtest/gtest.h>

using testsupport::findByName;

namespace {

const QString kRight = QStringLiteral("Right2026pw");
const QString kSection = QStringLiteral("PassWordWait");
const QString kWait = QStringLiteral("LoginWaitSecond");
const QString kTime = QStringLiteral("LastWrongTime");
const QString kCount = QStringLiteral("LoginWrongCount");
const QString kLocked = QStringLiteral("抱歉，您的登录密码已输错5次，系统登录将锁定，请5分钟后重试");

struct LoginHost
{
    LoginHost()
    {
        ClearHostInterfaceCache();
        access = THostServices::instance().GlobalAccess();
        czy = THostServices::instance().CZYManager();
    }
    void enablePassword()
    {
        ASSERT_EQ(czy->SetPassword(kRight), 0);
        czy->SetLoginPasswordEnabled(true);
        ASSERT_EQ(czy->Save(), 0);
    }
    QString stored(const QString& key) { return access->UserConfig()->ReadString(kSection, key, QStringLiteral("-")); }
    QString onDisk(const QString& key) const
    {
        return testsupport::iniValueOnDisk(access->UserConfig()->FileName(), kSection, key);
    }
    QStringList messages() { return access->UIService()->MessageTexts(); }

    testsupport::TestHost host;
    std::shared_ptr<TGlobalAccess> access;
    std::shared_ptr<TCZYManager> czy;
    platform::TManualClock clock;
    platform::TClockOverride useClock{&clock};
};

// A form shown without a modal run; deleted at the end of the test if it is still there.
struct OpenForm
{
    OpenForm()
        : form(new TFrmKPRXLogin())
    {
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form));
    }
    ~OpenForm() { delete form.data(); }
    TYRNEdit* edit() { return findByName<TYRNEdit>(form, "edt_PassWord"); }
    TYRNSpeedButton* button() { return findByName<TYRNSpeedButton>(form, "btn_Login"); }
    QTimer* timer() { return findByName<QTimer>(form, "tmrLogin"); }
    void enter(const QString& password)
    {
        edit()->setFocus();
        edit()->clear();
        QTest::keyClicks(edit(), password);
        QTest::keyClick(edit(), Qt::Key_Return);
    }
    // A second of the lock's timer: the second passes on the test's clock, then the timer fires.
    void tick(int times = 1)
    {
        auto* clock = dynamic_cast<platform::TManualClock*>(platform::Clock());
        for (int i = 0; i < times; ++i) {
            if (clock)
                clock->Advance(1'000);
            QMetaObject::invokeMethod(timer(), "timeout");
        }
    }
    void closeByButton()
    {
        QTest::mouseClick(findByName<TPNGImageButton>(form, "btn_Close"), Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor([&] { return form.isNull(); }, 2000)) << "closing frees the form";
    }
    QPointer<TFrmKPRXLogin> form;
};

TEST(TFrmKPRXLoginGui, FifthWrongPasswordLocksForThreeHundredTicks)
{
    LoginHost h;
    h.enablePassword();
    OpenForm f;
    EXPECT_EQ(f.form->windowTitle(), QStringLiteral("代扣代缴登录"));
    EXPECT_EQ(f.form->pnlDlgClient()->size(), QSize(482, 359));
    EXPECT_EQ(f.button()->caption(), QStringLiteral("登 录"));
    testsupport::saveScreenshot(f.form->grab().toImage(), QStringLiteral("TFrmKPRXLogin"));

    for (int i = 0; i < 4; ++i)
        f.enter(QStringLiteral("wrong%1pass").arg(i));
    QTest::mouseClick(f.button(), Qt::LeftButton); // the fifth, by the button
    EXPECT_EQ(h.messages(),
              (QStringList{QStringLiteral("密码错误！您还有4次机会。"), QStringLiteral("密码错误！您还有3次机会。"),
                           QStringLiteral("密码错误！您还有2次机会。"), QStringLiteral("密码错误！您还有1次机会。"),
                           kLocked}));
    EXPECT_FALSE(f.button()->isEnabled());
    EXPECT_TRUE(f.timer()->isActive());

    // Locked: even the right password gets no hearing, by Enter or by the button.
    f.enter(kRight);
    QTest::mouseClick(f.button(), Qt::LeftButton);
    EXPECT_EQ(h.messages().size(), 5);
    EXPECT_TRUE(f.form->isVisible());

    f.tick();
    EXPECT_EQ(f.button()->caption(), QStringLiteral("4分59秒后重新登录"));
    f.tick(298);
    EXPECT_EQ(f.button()->caption(), QStringLiteral("0分1秒后重新登录"));
    EXPECT_FALSE(f.button()->isEnabled());
    f.tick();
    EXPECT_TRUE(f.button()->isEnabled());
    EXPECT_FALSE(f.timer()->isActive());
    EXPECT_EQ(f.button()->caption(), QStringLiteral("登 录"));
    EXPECT_EQ(h.stored(kWait), QStringLiteral("0"));

    f.enter(QStringLiteral("wrongagain1"));
    EXPECT_EQ(h.messages().last(), QStringLiteral("密码错误！您还有4次机会。")) << "five tries after the lock";
    EXPECT_EQ(h.clock.SleptMs(), 0);
}

TEST(TFrmKPRXLoginGui, LockResumesLessTheTimeSinceItStarted)
{
    LoginHost h;
    h.enablePassword();
    {
        OpenForm f;
        for (int i = 0; i < 5; ++i)
            f.enter(QStringLiteral("wrong%1pass").arg(i));
        const QDateTime lockedAt = h.clock.Now();
        f.tick(10);
        f.closeByButton();
        ASSERT_TRUE(f.form.isNull());
        // Stored when the lock started, and not again at the close.
        EXPECT_EQ(h.stored(kWait), QStringLiteral("300"));
        EXPECT_EQ(StrToDateTimeEx(h.stored(kTime)), lockedAt);
    }
    h.clock.Advance(30'000);
    OpenForm again;
    EXPECT_FALSE(again.button()->isEnabled());
    again.enter(kRight);
    EXPECT_TRUE(again.form->isVisible()) << "still locked after reopening";
    again.tick();
    EXPECT_EQ(again.button()->caption(), QStringLiteral("4分19秒后重新登录"));
}

TEST(TFrmKPRXLoginGui, WrongPasswordsSurviveClosingTheForm)
{
    LoginHost h;
    h.enablePassword();
    {
        OpenForm f;
        for (int i = 0; i < 4; ++i)
            f.enter(QStringLiteral("wrong%1pass").arg(i));
        f.closeByButton();
    }
    EXPECT_EQ(h.stored(kWait), QStringLiteral("-")) << "no lock yet";
    EXPECT_EQ(h.stored(kTime), QStringLiteral("-"));
    EXPECT_EQ(h.stored(kCount), QStringLiteral("4"));
    OpenForm again;
    EXPECT_TRUE(again.button()->isEnabled());
    again.enter(QStringLiteral("wrong9pass"));
    EXPECT_EQ(h.messages().last(), kLocked) << "the fifth wrong password, though in a new form";
    EXPECT_FALSE(again.button()->isEnabled());
}

// The road asks for the local password with this form while the host holds the module's log-in
// viewer: closing the form must leave that registration alone.
TEST(TFrmKPRXLoginGui, ClosingLeavesTheHostsLogInViewerRegistered)
{
    class TViewer : public TInterfacedObject<ILoginViewer>
    {
    public:
        bool ShowLongin(const QString&) override { return true; }
    };
    LoginHost h;
    h.enablePassword();
    const auto companies = THostServices::instance().KPRXCompanyManager();
    const auto viewer = std::make_shared<TViewer>();
    companies->SetLoginViewer(viewer);
    {
        OpenForm f;
        f.enter(kRight);
        if (f.form)
            f.closeByButton();
    }
    {
        OpenForm f;
        f.closeByButton();
    }
    EXPECT_EQ(companies->View(TCompanyView::Login), std::static_pointer_cast<IInterface>(viewer));
}

TEST(TFrmKPRXLoginGui, WrongTriesAreOnDiskBeforeTheFormCloses)
{
    LoginHost h;
    h.enablePassword();
    OpenForm f;
    for (int i = 1; i <= 4; ++i) {
        f.enter(QStringLiteral("wrong%1pass").arg(i));
        EXPECT_EQ(h.onDisk(kCount), QString::number(i));
    }
    h.clock.Advance(400);
    f.enter(QStringLiteral("wrong5pass"));
    ASSERT_TRUE(f.form->isVisible());
    EXPECT_EQ(h.onDisk(kWait), QStringLiteral("300"));
    // 09:00:00.400 is stored as 09:00:01: the lock ends no earlier for the rounding.
    EXPECT_EQ(StrToDateTimeEx(h.onDisk(kTime)), h.clock.Now().addMSecs(600));
    EXPECT_EQ(h.onDisk(kCount), QStringLiteral("5"));

    // A second form, as another process would open it, while the first is still open.
    OpenForm second;
    EXPECT_FALSE(second.button()->isEnabled());
    second.enter(kRight);
    EXPECT_TRUE(second.form->isVisible());
}

// The child process's part: five wrong passwords on the parent's data folder, then killed before
// the form is closed.
[[noreturn]] void WrongPasswordsThenKilled(const QString& folder)
{
    THostServices::instance().Reset();
    THostServices::instance().Configure(folder);
    LinkServiceLibrary();
    ClearHostInterfaceCache();
    auto* form = new TFrmKPRXLogin();
    form->show();
    if (QTest::qWaitForWindowExposed(form)) {
        auto* edit = findByName<TYRNEdit>(form, "edt_PassWord");
        for (int i = 0; i < 5; ++i) {
            edit->clear();
            QTest::keyClicks(edit, QStringLiteral("wrong%1pass").arg(i));
            QTest::keyClick(edit, Qt::Key_Return);
        }
        if (!form->findChild<QTimer*>(QStringLiteral("tmrLogin"))->isActive())
            std::_Exit(3);
        std::fputs("locked, now killed\n", stdout);
        std::fflush(stdout);
    }
    ::kill(::getpid(), SIGKILL);
    std::_Exit(4);
}

TEST(TFrmKPRXLoginProcess, LockSurvivesAKilledProcess)
{
    const QString childFolder = qEnvironmentVariable("QV_LOGIN_KILL_FOLDER");
    if (!childFolder.isEmpty())
        WrongPasswordsThenKilled(childFolder);

    LoginHost h;
    h.enablePassword();
    platform::TClockOverride systemClock(nullptr); // as the child's
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QV_LOGIN_KILL_FOLDER"), h.host.dataFolder());
    child.setProcessEnvironment(env);
    const QDateTime started = QDateTime::currentDateTime();
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=TFrmKPRXLoginProcess.LockSurvivesAKilledProcess")});
    ASSERT_TRUE(child.waitForFinished(120'000)) << "the child did not end";
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit) << "exit code " << child.exitCode();
    ASSERT_TRUE(child.readAllStandardOutput().contains("locked, now killed"));

    OpenForm f;
    EXPECT_FALSE(f.button()->isEnabled()) << "the lock outlived the process";
    f.enter(kRight);
    EXPECT_TRUE(f.form->isVisible());
    TPasswordLock lock = TPasswordLock::ForLogin();
    lock.Load();
    const qint64 sinceStart = started.secsTo(QDateTime::currentDateTime()) + 1;
    EXPECT_GE(lock.RemainingSeconds(), 300 - sinceStart);
    EXPECT_LE(lock.RemainingSeconds(), 300);
}

TEST(TFrmKPRXLoginGui, ReopeningDuringALockGivesNoTries)
{
    LoginHost h;
    h.enablePassword();
    {
        OpenForm f;
        for (int i = 0; i < 5; ++i)
            f.enter(QStringLiteral("wrong%1pass").arg(i));
    }
    // Opened and closed again every ten seconds, a second of countdown each time.
    for (int elapsed = 0; elapsed < 290; elapsed += 10) {
        h.clock.Advance(9'000);
        OpenForm f;
        EXPECT_FALSE(f.button()->isEnabled()) << "after " << elapsed << " s";
        f.enter(kRight);
        ASSERT_TRUE(f.form->isVisible()) << "logged in during the lock after " << elapsed << " s";
        f.tick();
        f.closeByButton();
    }
    h.clock.Advance(10'000);
    OpenForm after;
    EXPECT_TRUE(after.button()->isEnabled());
    after.enter(QStringLiteral("wrongagain"));
    EXPECT_EQ(h.messages().last(), QStringLiteral("密码错误！您还有4次机会。")) << "five tries once the lock ran out";
}

struct TStoredCase
{
    const char* name;
    const char* wait; // null: nothing stored
    qint64 writtenAgoMs; // negative: the clock was set back since
    const char* firstTickCaption; // null: unlocked
};

void PrintTo(const TStoredCase& c, std::ostream* os)
{
    *os << c.name;
}

class TFrmKPRXLoginStoredLock : public testing::TestWithParam<TStoredCase>
{
};

TEST_P(TFrmKPRXLoginStoredLock, OpensLockedOrUnlocked)
{
    const TStoredCase& c = GetParam();
    LoginHost h;
    h.enablePassword();
    if (c.wait) {
        h.access->UserConfig()->WriteString(kSection, kWait, QString::fromLatin1(c.wait));
        h.access->UserConfig()->WriteString(kSection, kTime,
                                            DateTimeToModuleText(h.clock.Now().addMSecs(-c.writtenAgoMs)));
    }
    OpenForm f;
    if (!c.firstTickCaption) {
        EXPECT_TRUE(f.button()->isEnabled());
        EXPECT_FALSE(f.timer()->isActive());
        f.enter(kRight);
        EXPECT_TRUE(QTest::qWaitFor([&] { return f.form.isNull() || !f.form->isVisible(); }, 2000))
            << "the right password logs in";
        return;
    }
    EXPECT_FALSE(f.button()->isEnabled());
    EXPECT_TRUE(f.timer()->isActive());
    f.tick();
    EXPECT_EQ(f.button()->caption(), QString::fromUtf8(c.firstTickCaption));
}

INSTANTIATE_TEST_SUITE_P(Cases, TFrmKPRXLoginStoredLock,
                         testing::Values(TStoredCase{"ReopenedFiftySecondsLater", "120", 50'000, "1分9秒后重新登录"},
                                         TStoredCase{"ReopenedAfterTheLockRanOut", "120", 200'000, nullptr},
                                         TStoredCase{"LastWrongTimeInTheFutureCountsAsNow", "120", -60'000,
                                                     "1分59秒后重新登录"},
                                         TStoredCase{"NothingStored", nullptr, 0, nullptr},
                                         TStoredCase{"UnreadableSecondsLockInFull", "12x", 0, "4分59秒后重新登录"},
                                         TStoredCase{"OverlongLockIsCapped", "99999", 0, "4分59秒后重新登录"},
                                         // One second left still locks, and its tick ends the lock.
                                         TStoredCase{"OneSecondLeftLocks", "120", 119'000, "登 录"},
                                         TStoredCase{"NoSecondLeftUnlocks", "120", 120'000, nullptr}),
                         [](const testing::TestParamInfo<TStoredCase>& info) { return std::string(info.param.name); });

TEST(TFrmKPRXLoginGui, RightPasswordRemembersAndIsOfferedNextTime)
{
    LoginHost h;
    h.enablePassword();
    {
        OpenForm f;
        EXPECT_TRUE(f.edit()->text().isEmpty());
        EXPECT_EQ(f.edit()->echoMode(), QLineEdit::Password);
        QTest::mouseClick(findByName<TYRNCheckBox>(f.form, "chkJZMM"), Qt::LeftButton);
        f.enter(QStringLiteral("  ") + kRight + QStringLiteral(" ")); // trimmed before the check
        EXPECT_TRUE(QTest::qWaitFor([&] { return f.form.isNull(); }, 2000)) << "the form closes itself";
    }
    EXPECT_TRUE(h.messages().isEmpty());
    EXPECT_TRUE(h.czy->GetRememberPassword());
    EXPECT_FALSE(h.czy->GetSavedPassword().isEmpty());
    EXPECT_FALSE(h.czy->GetSavedPassword().contains(kRight));

    OpenForm again;
    EXPECT_TRUE(findByName<TYRNCheckBox>(again.form, "chkJZMM")->isChecked());
    EXPECT_EQ(again.edit()->text(), kRight);
    EXPECT_TRUE(again.edit()->hasFocus());
    EXPECT_EQ(again.edit()->cursorPosition(), kRight.size());
    for (const QString& line : h.host.logLines())
        EXPECT_FALSE(line.contains(kRight)) << "password in the log";
}

TEST(TFrmKPRXLoginGui, FailedSaveIsLoggedAndTheLogInGoesOn)
{
    LoginHost h;
    h.enablePassword();
    OpenForm f;
    // An empty pending officer record does not validate, so Save fails.
    h.czy->SetEditState(1);
    f.enter(kRight);
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.form.isNull(); }, 2000));
    EXPECT_TRUE(h.messages().isEmpty());
    EXPECT_FALSE(h.host.logLines().filter(QStringLiteral("[TFrmKPRXLogin.btn_LoginClick]")).isEmpty());
}

TEST(TFrmKPRXLoginGui, ShowLoginDialogAsksOnlyWhenAPasswordIsSet)
{
    LoginHost h;
    bool shown = false;
    auto lookForForm = [&](const std::function<void(TFrmKPRXLogin*)>& act) {
        QTimer::singleShot(0, testsupport::testScope(), [&, act] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (auto* form = qobject_cast<TFrmKPRXLogin*>(w); form && form->isVisible()) {
                    shown = true;
                    act(form);
                }
            }
        });
    };

    lookForForm([](TFrmKPRXLogin* form) { form->setModalResult(2); });
    EXPECT_TRUE(ShowLoginDialog());
    QCoreApplication::processEvents();
    EXPECT_FALSE(shown) << "no password set: nothing shown";

    h.enablePassword();
    lookForForm([](TFrmKPRXLogin* form) {
        auto* edit = findByName<TYRNEdit>(form, "edt_PassWord");
        QTest::keyClicks(edit, kRight);
        QTest::keyClick(edit, Qt::Key_Return);
    });
    EXPECT_TRUE(ShowLoginDialog());
    EXPECT_TRUE(shown);
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<TFrmKPRXLogin*>(w), nullptr) << "the form is freed before returning";

    shown = false;
    lookForForm(
        [](TFrmKPRXLogin* form) { QTest::mouseClick(findByName<TPNGImageButton>(form, "btn_Close"), Qt::LeftButton); });
    EXPECT_FALSE(ShowLoginDialog());
    EXPECT_TRUE(shown);
}

TEST(TFrmKPRXLoginGui, ViewShowsTheFormAndAnswersFalseOnceItIsGone)
{
    LoginHost h;
    h.enablePassword();
    QPointer<TFrmKPRXLogin> form = new TFrmKPRXLogin();
    const std::shared_ptr<ITFrmKPRXLoginView> view = form->View();
    QTimer::singleShot(0, testsupport::testScope(), [&] {
        auto* edit = findByName<TYRNEdit>(form, "edt_PassWord");
        QTest::keyClicks(edit, kRight);
        QTest::keyClick(edit, Qt::Key_Return);
    });
    EXPECT_TRUE(view->ShowLongin());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(form.isNull());
    EXPECT_FALSE(view->ShowLongin());
}

TEST(TFrmKPRXLoginGui, NetworkLinkAndActivationReachThePlatform)
{
    LoginHost h;
    h.enablePassword();
    OpenForm f;
    f.form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.form));
    const auto platform = h.access->PlatformManager();
    EXPECT_TRUE(platform->Calls().contains(QStringLiteral("FormActivated %1").arg(f.form->Handle())));
    EXPECT_FALSE(platform->Calls().contains(QStringLiteral("ShowNetworkSettings")));
    QTest::mouseClick(findByName<QLabel>(f.form, "lbl_NetConfig"), Qt::LeftButton);
    EXPECT_EQ(platform->Calls().filter(QStringLiteral("ShowNetworkSettings")).size(), 1);
    EXPECT_TRUE(f.form->isVisible());
}

TEST(TFrmKPRXLoginGui, PasswordEditLeavesTheClipboardAndRefusesPaste)
{
    LoginHost h;
    h.enablePassword();
    OpenForm f;
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QString copied = QStringLiteral("copied elsewhere");
    clipboard->setText(copied);
    findByName<TYRNCheckBox>(f.form, "chkJZMM")->setFocus();

    f.edit()->setFocus();
    QTest::mouseClick(f.edit(), Qt::LeftButton);
    QTest::keyClicks(f.edit(), QStringLiteral("ab"));
    testsupport::tryToPaste(f.edit(), copied);
    EXPECT_EQ(f.edit()->text(), QStringLiteral("ab")) << "nothing pasted";
    EXPECT_EQ(clipboard->text(), copied) << "the clipboard is left alone";
}

} // namespace
