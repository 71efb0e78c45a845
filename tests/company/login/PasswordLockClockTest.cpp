// The two password locks (the log-in's, shared by the password form and the log-in viewer, and the
// password reset's) against the stored keys and the clocks: showings that never look at the lock,
// the wall clock set back and forth, stored values that do not parse, reboots, and a process killed
// in the middle of a lock. Each lock must hold until its whole time has really passed.
#include "company/login/TFrmKPRXLogin.h"
#include "company/login/TPasswordLock.h"
#include "company/login/Tfrm_LoginViewer.h"

#include "platform/TClock.h"
#include "shell/HostAccess.h"
#include "shell/ModuleDates.h"
#include "shell/ServiceLink.h"

#include "host/services/TGlobalAccess.h"
#include "host/services/THostServices.h"
#include "host/services/config/TUserConfig.h"
#include "host/services/identity/TIdentityVerification.h"
#include "host/services/store/TCZYManager.h"
#include "tests/common/TestHost.h"
#include "tests/common/TestSupport.h"

#include "ui/controls/TPNGImageButtonEx.h"
#include "ui/controls/TYRNEdit.h"

#include <QCoreApplication>
#include <QPointer>
#include <QProcess>
#include <QStackedWidget>
#include <QTest>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include <unistd.h>

#include <gtest/gtest.h>

using testsupport::findByName;

namespace {

const QString kSection = QStringLiteral("PassWordWait");
const QString kRight = QStringLiteral("Right2026pw");
// Not a whole second, so that rounding to stored whole seconds shows.
const QDateTime kStart(QDate(2026, 3, 2), QTime(9, 0, 0, 400));

enum class TLockKind
{
    Login,
    Reset,
};

struct TLockKeys
{
    QString wait;
    QString time;
    QString bootId;
    QString bootTime;
};

TLockKeys KeysOf(TLockKind Kind)
{
    if (Kind == TLockKind::Login)
        return {QStringLiteral("LoginWaitSecond"), QStringLiteral("LastWrongTime"), QStringLiteral("LoginBootId"),
                QStringLiteral("LoginBootTime")};
    return {QStringLiteral("ResetWaitSecond"), QStringLiteral("ResetLastWrongTime"), QStringLiteral("ResetBootId"),
            QStringLiteral("ResetBootTime")};
}

TPasswordLock Reopened(TLockKind Kind)
{
    TPasswordLock lock = Kind == TLockKind::Login ? TPasswordLock::ForLogin() : TPasswordLock::ForReset();
    lock.Load();
    return lock;
}

// The substitute host with a local log-in password and a clock of the test's own.
struct TLockHost
{
    explicit TLockHost(TLockKind Kind)
        : kind(Kind)
        , keys(KeysOf(Kind))
    {
        ClearHostInterfaceCache();
        access = THostServices::instance().GlobalAccess();
        const auto czy = THostServices::instance().CZYManager();
        EXPECT_EQ(czy->SetPassword(kRight), 0);
        czy->SetLoginPasswordEnabled(true);
        EXPECT_EQ(czy->Save(), 0);
    }
    QString stored(const QString& key) const
    {
        return access->UserConfig()->ReadString(kSection, key, QStringLiteral("-"));
    }
    void store(const QString& key, const QString& value) { access->UserConfig()->WriteString(kSection, key, value); }

    // Five wrong answers. The log-in's through the password form, which counts with the module's
    // one shared lock, as the log-in viewer does; the reset's as its dialog counts them.
    void lockNow()
    {
        if (kind == TLockKind::Reset) {
            TPasswordLock lock = Reopened(kind);
            for (int i = 0; i < TPasswordLock::MaxTries; ++i)
                lock.WrongTry();
            return;
        }
        QPointer<TFrmKPRXLogin> form = new TFrmKPRXLogin();
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form));
        auto* edit = findByName<TYRNEdit>(form, "edt_PassWord");
        for (int i = 0; i < TPasswordLock::MaxTries; ++i) {
            edit->clear();
            QTest::keyClicks(edit, QStringLiteral("wrong%1pass").arg(i));
            QTest::keyClick(edit, Qt::Key_Return);
        }
        EXPECT_FALSE(findByName<QWidget>(form, "btn_Login")->isEnabled());
        form->close();
        delete form.data();
    }

    // The log-in viewer in log-in mode 1 (account and QR code only), open for ms, then closed: a
    // showing that never opens the local page.
    void accountPageShowing(qint64 ms)
    {
        EXPECT_TRUE(THostServices::instance().IdentityVerification()->SetLoginMode(1));
        QPointer<Tfrm_LoginViewer> viewer = new Tfrm_LoginViewer();
        viewer->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(viewer));
        EXPECT_EQ(findByName<QStackedWidget>(viewer, "pgCtl_login")->currentWidget()->objectName(),
                  QStringLiteral("spStatic"));
        clock.Advance(ms);
        QTest::mouseClick(findByName<TPNGImageButtonEx>(viewer, "btnClose"), Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !viewer->isVisible(); }, 2000));
        delete viewer.data();
    }

    // One start with the clock set back a minute, then one on the right clock, a second each.
    void roundTripsOfAMinuteBack(int Trips, bool Reboots)
    {
        for (int i = 0; i < Trips; ++i) {
            if (Reboots)
                clock.Reboot(QStringLiteral("boot-back-%1").arg(i), 30'000);
            clock.ShiftWallClock(-60'000);
            clock.Advance(1'000);
            Reopened(kind);
            if (Reboots)
                clock.Reboot(QStringLiteral("boot-right-%1").arg(i), 30'000);
            clock.ShiftWallClock(60'000);
            clock.Advance(1'000);
            Reopened(kind);
        }
    }

    TLockKind kind;
    TLockKeys keys;
    testsupport::TestHost host;
    std::shared_ptr<TGlobalAccess> access;
    platform::TManualClock clock{kStart};
    platform::TClockOverride useClock{&clock};
};

struct TClockRow
{
    const char* name;
    bool lockFirst; // five wrong answers at kStart before Play
    std::function<void(TLockHost&)> play;
    int left; // seconds that must be left; 0: the lock ran out
    int slack; // seconds the lock may be longer, for whole seconds the wall clock stores
};

struct TClockCase
{
    TLockKind kind;
    TClockRow row;
};

void PrintTo(const TClockCase& c, std::ostream* os)
{
    *os << (c.kind == TLockKind::Login ? "Login/" : "Reset/") << c.row.name;
}

class PasswordLockClocks : public testing::TestWithParam<TClockCase>
{
};

TEST_P(PasswordLockClocks, HoldsUntilItsWholeTimeHasPassed)
{
    const TClockCase& c = GetParam();
    TLockHost h(c.kind);
    if (c.row.lockFirst)
        h.lockNow();
    c.row.play(h);
    const TPasswordLock lock = Reopened(c.kind);
    if (c.row.left == 0) {
        EXPECT_FALSE(lock.IsLocked()) << lock.RemainingSeconds() << " s left";
        EXPECT_EQ(lock.TriesLeft(), TPasswordLock::MaxTries);
        return;
    }
    ASSERT_TRUE(lock.IsLocked());
    EXPECT_GE(lock.RemainingSeconds(), c.row.left) << "shorter than the time that really passed";
    EXPECT_LE(lock.RemainingSeconds(), c.row.left + c.row.slack);
    EXPECT_EQ(lock.TriesLeft(), 0);
}

const TClockRow kClockRows[] = {
    {"LockedAtOnce", true, [](TLockHost&) {}, 300, 0},
    {"AccountPageShownDuringTheLock", true,
     [](TLockHost& h) {
         h.clock.Advance(100'000);
         h.accountPageShowing(50'000);
     },
     150, 0},
    {"AccountPageShownAfterTheLockRanOut", true,
     [](TLockHost& h) {
         h.clock.Advance(300'000);
         h.accountPageShowing(10'000);
     },
     0, 0},
    {"FiveRoundTripsOfAMinuteBack", true, [](TLockHost& h) { h.roundTripsOfAMinuteBack(5, false); }, 290, 0},
    {"WallClockADayAheadWithinTheBoot", true, [](TLockHost& h) { h.clock.ShiftWallClock(86'400'000); }, 300, 0},
    {"WallClockAnHourBackThenTimePasses", true,
     [](TLockHost& h) {
         h.clock.ShiftWallClock(-3'600'000);
         h.clock.Advance(100'000);
     },
     200, 0},
    {"RanOutOnTheBootClockJustNow", true, [](TLockHost& h) { h.clock.Advance(300'000); }, 0, 0},
    {"AMillisecondBeforeTheEnd", true, [](TLockHost& h) { h.clock.Advance(299'999); }, 1, 0},
    {"GarbageSecondsLockInFull", false, [](TLockHost& h) { h.store(h.keys.wait, QStringLiteral("12x")); }, 300, 0},
    {"EmptySecondsLockInFull", false, [](TLockHost& h) { h.store(h.keys.wait, QString()); }, 300, 0},
    {"GarbageSecondsDuringALockLockInFull", true,
     [](TLockHost& h) {
         h.clock.Advance(200'000);
         h.store(h.keys.wait, QStringLiteral("abc"));
     },
     300, 0},
    {"GarbageSecondsRunOutByTheClock", false,
     [](TLockHost& h) {
         h.store(h.keys.wait, QStringLiteral("1e3"));
         Reopened(h.kind);
         h.clock.Advance(300'000);
     },
     0, 0},
    {"GarbageBootTimeCountsNoTimeAsPassed", true,
     [](TLockHost& h) {
         h.clock.Advance(100'000);
         h.store(h.keys.bootTime, QStringLiteral("soon"));
         h.clock.ShiftWallClock(50'000);
     },
     300, 0},
    {"BootTimeAheadOfTheBootClockCountsNoTimeAsPassed", true,
     [](TLockHost& h) {
         h.clock.Advance(100'000);
         h.store(h.keys.bootTime, QString::number(h.clock.BootMs() + 60'000));
         Reopened(h.kind);
         h.clock.Advance(20'000);
     },
     280, 0},
    {"AnotherBootCountsByTheWallClock", true,
     [](TLockHost& h) {
         h.clock.Advance(100'000);
         h.clock.Reboot(QStringLiteral("another-boot"), 20'000);
     },
     200, 1},
    {"AnotherBootThenTheBootClockCountsAgain", true,
     [](TLockHost& h) {
         h.clock.Advance(100'000);
         h.clock.Reboot(QStringLiteral("another-boot"), 20'000);
         Reopened(h.kind);
         h.clock.ShiftWallClock(-3'600'000);
         h.clock.Advance(50'000);
     },
     150, 1},
    {"AnotherBootWithTheClockSetBackCountsNothing", true,
     [](TLockHost& h) {
         h.clock.Advance(30'000);
         h.clock.Reboot(QStringLiteral("another-boot"), 20'000);
         h.clock.ShiftWallClock(-60'000);
     },
     300, 0},
    {"AnotherBootAfterTheLockRanOutByTheWallClock", true,
     [](TLockHost& h) {
         h.clock.Advance(301'000);
         h.clock.Reboot(QStringLiteral("another-boot"), 20'000);
     },
     0, 0},
    {"FiveRoundTripsOfAMinuteBackAcrossReboots", true, [](TLockHost& h) { h.roundTripsOfAMinuteBack(5, true); }, 290,
     10},
    {"StoredWithoutABootCountsByTheWallClockOnce", false,
     [](TLockHost& h) {
         h.store(h.keys.wait, QStringLiteral("120"));
         h.store(h.keys.time, DateTimeToModuleText(kStart.addSecs(-50)));
         Reopened(h.kind);
         h.clock.ShiftWallClock(-86'400'000);
         h.clock.Advance(10'000);
     },
     60, 1},
};

std::vector<TClockCase> ClockCases()
{
    std::vector<TClockCase> cases;
    for (const TLockKind kind : {TLockKind::Login, TLockKind::Reset})
        for (const TClockRow& row : kClockRows)
            cases.push_back({kind, row});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Rows, PasswordLockClocks, testing::ValuesIn(ClockCases()),
                         [](const testing::TestParamInfo<TClockCase>& info) {
                             return std::string(info.param.kind == TLockKind::Login ? "Login" : "Reset")
                                 + info.param.row.name;
                         });

TEST(PasswordLockClocks, UnreadableSecondsAreLogged)
{
    for (const TLockKind kind : {TLockKind::Login, TLockKind::Reset}) {
        TLockHost h(kind);
        h.store(h.keys.wait, QStringLiteral("12x"));
        EXPECT_TRUE(Reopened(kind).IsLocked());
        EXPECT_EQ(h.host.logLines().filter(QStringLiteral("[TPasswordLock.Load]") + h.keys.wait).size(), 1);
        EXPECT_EQ(h.stored(h.keys.wait), QStringLiteral("300")) << "stored as a whole lock from now";
    }
}

TEST(PasswordLockClocks, ALockStoresItsBoot)
{
    for (const TLockKind kind : {TLockKind::Login, TLockKind::Reset}) {
        TLockHost h(kind);
        h.clock.Advance(5'000);
        h.lockNow();
        EXPECT_EQ(h.stored(h.keys.bootId), h.clock.BootId());
        EXPECT_EQ(h.stored(h.keys.bootTime), QString::number(h.clock.BootMs()));
        EXPECT_EQ(h.stored(h.keys.wait), QStringLiteral("300"));
    }
}

// The child's part: a lock on the parent's data folder, a second or so of its countdown, then
// killed before anything is closed.
[[noreturn]] void LockThenKilled(TLockKind Kind, const QString& Folder)
{
    THostServices::instance().Reset();
    THostServices::instance().Configure(Folder);
    LinkServiceLibrary();
    ClearHostInterfaceCache();
    if (Kind == TLockKind::Login) {
        auto* form = new TFrmKPRXLogin();
        form->show();
        if (!QTest::qWaitForWindowExposed(form))
            std::_Exit(3);
        auto* edit = findByName<TYRNEdit>(form, "edt_PassWord");
        for (int i = 0; i < TPasswordLock::MaxTries; ++i) {
            edit->clear();
            QTest::keyClicks(edit, QStringLiteral("wrong%1pass").arg(i));
            QTest::keyClick(edit, Qt::Key_Return);
        }
    } else {
        TPasswordLock lock = Reopened(Kind);
        for (int i = 0; i < TPasswordLock::MaxTries; ++i)
            lock.WrongTry();
    }
    if (!Reopened(Kind).IsLocked())
        std::_Exit(3);
    QTest::qWait(1'200);
    std::fputs("locked, now killed\n", stdout);
    std::fflush(stdout);
    ::kill(::getpid(), SIGKILL);
    std::_Exit(4);
}

class PasswordLockProcess : public testing::TestWithParam<TLockKind>
{
};

TEST_P(PasswordLockProcess, LockSurvivesAProcessKilledInTheMiddle)
{
    const TLockKind kind = GetParam();
    const QString childFolder = qEnvironmentVariable("QV_LOCK_KILL_FOLDER");
    if (!childFolder.isEmpty())
        LockThenKilled(kind, childFolder);

    TLockHost h(kind);
    platform::TClockOverride systemClock(nullptr); // the child's clocks
    const qint64 startedBootMs = platform::Clock()->BootMs();
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QV_LOCK_KILL_FOLDER"), h.host.dataFolder());
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=")
                 + QString::fromLatin1(testing::UnitTest::GetInstance()->current_test_info()->test_suite_name()) + u'.'
                 + QString::fromLatin1(testing::UnitTest::GetInstance()->current_test_info()->name())});
    ASSERT_TRUE(child.waitForFinished(120'000)) << "the child did not end";
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit) << "exit code " << child.exitCode();
    ASSERT_TRUE(child.readAllStandardOutput().contains("locked, now killed"));

    const TPasswordLock lock = Reopened(kind);
    ASSERT_TRUE(lock.IsLocked()) << "the lock outlived the process";
    const qint64 sinceStart = (platform::Clock()->BootMs() - startedBootMs + 999) / 1000;
    EXPECT_GE(lock.RemainingSeconds(), 300 - sinceStart);
    EXPECT_LE(lock.RemainingSeconds(), 299) << "the child's second of countdown counts";
    EXPECT_EQ(h.stored(h.keys.bootId), platform::Clock()->BootId());
}

INSTANTIATE_TEST_SUITE_P(Kinds, PasswordLockProcess, testing::Values(TLockKind::Login, TLockKind::Reset),
                         [](const testing::TestParamInfo<TLockKind>& info) {
                             return std::string(info.param == TLockKind::Login ? "Login" : "Reset");
                         });

} // namespace
