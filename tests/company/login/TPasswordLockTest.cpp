#include "company/login/TPasswordLock.h"

#include "platform/TClock.h"
#include "shell/HostAccess.h"
#include "shell/ModuleDates.h"

#include "host/services/TGlobalAccess.h"
#include "host/services/THostServices.h"
#include "host/services/config/TUserConfig.h"
#include "tests/common/TestHost.h"
#include "tests/common/TestSupport.h"

#include <limits>

#include <gtest/gtest.h>

namespace {

const QString kSection = QStringLiteral("PassWordWait");
const QString kWait = QStringLiteral("LoginWaitSecond");
const QString kTime = QStringLiteral("LastWrongTime");
const QString kCount = QStringLiteral("LoginWrongCount");
// Not a whole second: the stored time rounds it up, so that the lock ends no earlier.
const QDateTime kStart(QDate(2026, 3, 2), QTime(9, 0, 0, 400));
const QDateTime kStoredStart(QDate(2026, 3, 2), QTime(9, 0, 1));

struct TResumeCase
{
    const char* name;
    qint64 wait;
    qint64 closedMs; // Now minus LastWrong
    qint64 expected;
};

void PrintTo(const TResumeCase& c, std::ostream* os)
{
    *os << c.name;
}

class PasswordLockResume : public testing::TestWithParam<TResumeCase>
{
};

TEST_P(PasswordLockResume, RemainingSeconds)
{
    const TResumeCase& c = GetParam();
    const QDateTime lastWrong(QDate(2026, 1, 1), QTime(9, 0));
    EXPECT_EQ(TPasswordLock::ResumedLockSeconds(c.wait, lastWrong, lastWrong.addMSecs(c.closedMs)), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, PasswordLockResume,
                         testing::Values(TResumeCase{"ReopenedFiftySecondsLater", 120, 50'000, 70},
                                         TResumeCase{"ReopenedAfterTheLockRanOut", 120, 200'000, -80},
                                         TResumeCase{"PartSecondsDoNotCount", 120, 50'999, 70},
                                         TResumeCase{"JustUnderFiftySeconds", 120, 49'500, 71},
                                         TResumeCase{"ClockSetBackCountsAsNow", 300, -1'000, 300},
                                         TResumeCase{"ClockSetBackAYear", 120, -365LL * 86'400'000, 120},
                                         TResumeCase{"NegativeStoredValueStaysUnlocked", -5, -1'000, -5},
                                         TResumeCase{"StoredValueAboveTheLockCountsAsTheLock", 99'999, 100'000, 200},
                                         TResumeCase{"NothingStored", 0, 0, 0},
                                         TResumeCase{"OneSecondLeft", 120, 119'999, 1},
                                         TResumeCase{"NoSecondLeft", 120, 120'000, 0}),
                         [](const testing::TestParamInfo<TResumeCase>& info) { return std::string(info.param.name); });

TEST(PasswordLock, NoStoredValueWrapsRoundIntoALock)
{
    const QDateTime lastWrong(QDate(2026, 1, 1), QTime(9, 0));
    for (const qint64 wait : {std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::min() + 1})
        EXPECT_LT(TPasswordLock::ResumedLockSeconds(wait, lastWrong, lastWrong.addDays(3650)), 1) << wait;
    EXPECT_EQ(TPasswordLock::ResumedLockSeconds(std::numeric_limits<qint64>::max(), lastWrong, lastWrong), 300);
}

TEST(PasswordLock, StoredSecondsReadOnlyWholeNumbers)
{
    bool ok = false;
    EXPECT_EQ(TPasswordLock::ParseWaitSeconds(QStringLiteral("120"), &ok), 120);
    EXPECT_TRUE(ok);
    for (const char* bad : {"", "12.5", "abc", "1e3"}) {
        EXPECT_EQ(TPasswordLock::ParseWaitSeconds(QString::fromLatin1(bad), &ok), 0) << bad;
        EXPECT_FALSE(ok) << bad;
    }
}

TEST(PasswordLock, StoredTimesRoundUpToTheNextWholeSecond)
{
    EXPECT_EQ(TPasswordLock::WholeSecondUp(kStart), kStoredStart);
    EXPECT_EQ(TPasswordLock::WholeSecondUp(kStoredStart), kStoredStart);
    EXPECT_EQ(TPasswordLock::WholeSecondUp(kStoredStart.addMSecs(1)), kStoredStart.addSecs(1));
}

// The substitute host on a temporary folder, with a clock of the test's own.
struct LockHost
{
    LockHost()
    {
        ClearHostInterfaceCache();
        config = THostServices::instance().GlobalAccess()->UserConfig();
    }
    QString onDisk(const QString& key) const { return testsupport::iniValueOnDisk(config->FileName(), kSection, key); }
    QDateTime timeOnDisk(const QString& key) const { return StrToDateTimeEx(onDisk(key)); }
    void store(const QString& key, const QString& value) { config->WriteString(kSection, key, value); }

    testsupport::TestHost host;
    std::shared_ptr<TUserConfig> config;
    platform::TManualClock clock{kStart};
    platform::TClockOverride useClock{&clock};
};

// A lock as a new form or a new process finds it.
TPasswordLock Reopened(TPasswordLock lock = TPasswordLock::ForLogin())
{
    lock.Load();
    return lock;
}

// Five wrong tries, then the object is dropped without being stored, as by a killed process.
void LockAndKill()
{
    TPasswordLock lock = Reopened();
    for (int i = 0; i < TPasswordLock::MaxTries; ++i)
        lock.WrongTry();
    EXPECT_TRUE(lock.IsLocked());
}

TEST(PasswordLock, EveryWrongTryIsOnDiskAtOnce)
{
    LockHost h;
    TPasswordLock lock = Reopened();
    EXPECT_EQ(lock.TriesLeft(), 5);
    for (int i = 1; i <= 4; ++i) {
        EXPECT_FALSE(lock.WrongTry());
        EXPECT_EQ(lock.TriesLeft(), 5 - i);
        EXPECT_EQ(h.onDisk(kCount), QString::number(i));
        EXPECT_EQ(h.onDisk(kWait), QStringLiteral("-")) << "no lock yet";
    }
    EXPECT_TRUE(lock.WrongTry());
    EXPECT_TRUE(lock.IsLocked());
    EXPECT_EQ(lock.TriesLeft(), 0);
    EXPECT_EQ(lock.RemainingSeconds(), 300);
    EXPECT_EQ(h.onDisk(kWait), QStringLiteral("300"));
    EXPECT_EQ(h.timeOnDisk(kTime), kStoredStart);
    EXPECT_EQ(h.onDisk(kCount), QStringLiteral("5"));
    EXPECT_FALSE(lock.WrongTry()) << "a locked lock counts nothing";
}

TEST(PasswordLock, NewObjectsGoOnWithTheTriesUsed)
{
    LockHost h;
    {
        TPasswordLock first = Reopened();
        for (int i = 0; i < 3; ++i)
            first.WrongTry();
    }
    TPasswordLock second = Reopened();
    EXPECT_EQ(second.TriesLeft(), 2);
    second.WrongTry();
    TPasswordLock third = Reopened();
    EXPECT_EQ(third.TriesLeft(), 1);
    // Two forms at once count together.
    EXPECT_TRUE(second.WrongTry() || third.WrongTry());
    EXPECT_TRUE(Reopened().IsLocked());
}

struct TKilledCase
{
    const char* name;
    qint64 reopenedAfterMs; // negative: the clock was set back
    int remaining; // 0: unlocked
};

void PrintTo(const TKilledCase& c, std::ostream* os)
{
    *os << c.name;
}

class PasswordLockKilled : public testing::TestWithParam<TKilledCase>
{
};

TEST_P(PasswordLockKilled, ReopenedLock)
{
    const TKilledCase& c = GetParam();
    LockHost h;
    LockAndKill();
    h.clock.Advance(c.reopenedAfterMs);
    const TPasswordLock lock = Reopened();
    EXPECT_EQ(lock.IsLocked(), c.remaining > 0);
    if (c.remaining > 0) {
        EXPECT_EQ(lock.RemainingSeconds(), c.remaining);
        EXPECT_EQ(lock.TriesLeft(), 0);
        // Never shorter than the lock by the clock since the fifth wrong try.
        EXPECT_GE(lock.RemainingSeconds(), 300.0 - std::max<qint64>(c.reopenedAfterMs, 0) / 1000.0);
    } else {
        EXPECT_EQ(lock.TriesLeft(), 5);
        EXPECT_EQ(h.onDisk(kCount), QStringLiteral("0"));
    }
}

// Within one boot the boot clock counts the time since the fifth wrong try, to the millisecond.
INSTANTIATE_TEST_SUITE_P(Cases, PasswordLockKilled,
                         testing::Values(TKilledCase{"ReopenedAtOnce", 0, 300},
                                         TKilledCase{"ReopenedHundredSecondsLater", 100'000, 200},
                                         TKilledCase{"ReopenedJustBeforeTheEnd", 299'700, 1},
                                         TKilledCase{"ReopenedJustBeforeTheEndByAMillisecond", 299'999, 1},
                                         TKilledCase{"ReopenedAtTheEnd", 300'000, 0},
                                         TKilledCase{"ClockSetBackASecond", -1'000, 300},
                                         TKilledCase{"ClockSetBackADay", -86'400'000, 300}),
                         [](const testing::TestParamInfo<TKilledCase>& info) { return std::string(info.param.name); });

TEST(PasswordLock, ClockSetBackChangesNothingWithinABoot)
{
    LockHost h;
    LockAndKill();
    h.clock.Advance(-3'600'000);
    EXPECT_EQ(Reopened().RemainingSeconds(), 300);
    EXPECT_EQ(h.timeOnDisk(kTime), kStoredStart) << "nothing is stored again";
    EXPECT_EQ(h.onDisk(kWait), QStringLiteral("300"));
    h.clock.Advance(100'000);
    EXPECT_EQ(Reopened().RemainingSeconds(), 200);
}

// A lock stored without the boot (by an older module) counts by the wall clock once, then on the
// boot clock; its stored moment is not moved earlier.
TEST(PasswordLock, LastWrongTimeInTheFutureCountsAsNow)
{
    LockHost h;
    const QString tomorrow = DateTimeToModuleText(kStart.addDays(1));
    h.store(kWait, QStringLiteral("120"));
    h.store(kTime, tomorrow);
    const TPasswordLock lock = Reopened();
    EXPECT_TRUE(lock.IsLocked());
    EXPECT_EQ(lock.RemainingSeconds(), 120);
    EXPECT_EQ(h.onDisk(kTime), tomorrow);
    EXPECT_EQ(h.onDisk(QStringLiteral("LoginBootId")), h.clock.BootId());
    EXPECT_EQ(h.onDisk(QStringLiteral("LoginBootTime")), QString::number(h.clock.BootMs()));
    h.clock.Advance(20'000);
    EXPECT_EQ(Reopened().RemainingSeconds(), 100);
}

TEST(PasswordLock, ReopeningRepeatedlyNeitherGivesTriesNorShortens)
{
    LockHost h;
    {
        TPasswordLock lock = Reopened();
        for (int i = 0; i < 4; ++i)
            lock.WrongTry();
    }
    for (int i = 0; i < 20; ++i) {
        h.clock.Advance(1'300);
        TPasswordLock lock = Reopened();
        ASSERT_EQ(lock.TriesLeft(), 1) << "reopening " << i;
    }
    TPasswordLock fifth = Reopened();
    ASSERT_TRUE(fifth.WrongTry());
    const QDateTime lockedAt = h.clock.Now();

    // Each time: opened, one second of countdown, closed.
    int cycles = 0;
    double leftAtUnlock = 0;
    for (;; ++cycles) {
        ASSERT_LT(cycles, 200) << "the lock never ended";
        h.clock.Advance(2'300);
        TPasswordLock lock = Reopened();
        const double left = 300.0 - lockedAt.msecsTo(h.clock.Now()) / 1000.0;
        if (!lock.IsLocked()) {
            leftAtUnlock = left;
            EXPECT_EQ(lock.TriesLeft(), 5);
            break;
        }
        EXPECT_GE(lock.RemainingSeconds(), left) << "after " << cycles << " reopenings";
        EXPECT_FALSE(lock.WrongTry());
        h.clock.Advance(1'000);
        lock.Tick();
    }
    EXPECT_LE(leftAtUnlock, 0.0) << "unlocked before its end";
    // Rounding may add a second; reopening must not add one each time.
    EXPECT_GT(leftAtUnlock, -(3.3 + 1.0)) << "the lock grew by reopening: " << leftAtUnlock;
}

TEST(PasswordLock, CountdownEndsTheLockAndGivesTheTriesBack)
{
    LockHost h;
    TPasswordLock lock = Reopened();
    for (int i = 0; i < 5; ++i)
        lock.WrongTry();
    // A timer that fires early, or a tick from elsewhere, ends nothing: only the time does.
    for (int i = 0; i < 400; ++i)
        ASSERT_FALSE(lock.Tick()) << i;
    EXPECT_EQ(lock.RemainingSeconds(), 300);
    for (int i = 0; i < 299; ++i) {
        h.clock.Advance(1'000);
        ASSERT_FALSE(lock.Tick()) << i;
        ASSERT_EQ(lock.RemainingSeconds(), 299 - i);
    }
    EXPECT_EQ(lock.RemainingSeconds(), 1);
    h.clock.Advance(999);
    EXPECT_FALSE(lock.Tick()) << "a millisecond left";
    h.clock.Advance(1);
    EXPECT_TRUE(lock.Tick());
    EXPECT_FALSE(lock.IsLocked());
    EXPECT_EQ(lock.TriesLeft(), 5);
    EXPECT_EQ(h.onDisk(kWait), QStringLiteral("0"));
    EXPECT_EQ(h.onDisk(kCount), QStringLiteral("0"));
    EXPECT_EQ(Reopened().TriesLeft(), 5);
}

TEST(PasswordLock, StoredOnceWhenTheLockStarts)
{
    LockHost h;
    TPasswordLock lock = Reopened();
    for (int i = 0; i < 5; ++i)
        lock.WrongTry();
    const QString bootTime = QString::number(h.clock.BootMs());
    EXPECT_EQ(h.onDisk(QStringLiteral("LoginBootId")), h.clock.BootId());
    EXPECT_EQ(h.onDisk(QStringLiteral("LoginBootTime")), bootTime);
    for (int i = 0; i < 10; ++i) {
        h.clock.Advance(1'000);
        lock.Tick();
        Reopened();
    }
    EXPECT_EQ(lock.RemainingSeconds(), 290);
    // The countdown and the reopenings wrote nothing: the stored moment measures the lock.
    EXPECT_EQ(h.onDisk(kWait), QStringLiteral("300"));
    EXPECT_EQ(h.timeOnDisk(kTime), kStoredStart);
    EXPECT_EQ(h.onDisk(QStringLiteral("LoginBootTime")), bootTime);
    // A process that slept 20 s finds the lock where the clock says.
    h.clock.Advance(20'000);
    lock.Tick();
    EXPECT_EQ(lock.RemainingSeconds(), 270);
}

TEST(PasswordLock, RightAnswerStartsTheCountAgain)
{
    LockHost h;
    TPasswordLock lock = Reopened();
    for (int i = 0; i < 3; ++i)
        lock.WrongTry();
    lock.RightTry();
    EXPECT_EQ(h.onDisk(kCount), QStringLiteral("0"));
    EXPECT_EQ(Reopened().TriesLeft(), 5);
}

TEST(PasswordLock, LogInAndResetCountApart)
{
    LockHost h;
    TPasswordLock reset = Reopened(TPasswordLock::ForReset());
    for (int i = 0; i < 5; ++i)
        reset.WrongTry();
    EXPECT_TRUE(Reopened(TPasswordLock::ForReset()).IsLocked());
    EXPECT_EQ(h.onDisk(QStringLiteral("ResetWaitSecond")), QStringLiteral("300"));
    EXPECT_EQ(h.onDisk(QStringLiteral("ResetWrongCount")), QStringLiteral("5"));
    EXPECT_EQ(h.timeOnDisk(QStringLiteral("ResetLastWrongTime")), kStoredStart);
    const TPasswordLock login = Reopened();
    EXPECT_FALSE(login.IsLocked());
    EXPECT_EQ(login.TriesLeft(), 5);
    EXPECT_EQ(h.onDisk(kWait), QStringLiteral("-"));
}

// Seconds that are no whole number cannot tell how much of a lock is left: all of it is.
TEST(PasswordLock, UnreadableStoredValuesAreLoggedAndUnreadableSecondsLock)
{
    LockHost h;
    h.store(kWait, QStringLiteral("12x"));
    h.store(kCount, QStringLiteral("many"));
    const TPasswordLock lock = Reopened();
    EXPECT_TRUE(lock.IsLocked());
    EXPECT_EQ(lock.RemainingSeconds(), 300);
    EXPECT_EQ(lock.TriesLeft(), 0);
    EXPECT_EQ(h.host.logLines().filter(QStringLiteral("[TPasswordLock.Load]")).size(), 2);
    EXPECT_EQ(h.onDisk(kWait), QStringLiteral("300")) << "stored as a lock, so that it runs out";
    h.clock.Advance(300'000);
    EXPECT_FALSE(Reopened().IsLocked());
}

} // namespace
