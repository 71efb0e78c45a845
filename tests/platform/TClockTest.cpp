#include "platform/TClock.h"

#include <QFile>

#include <thread>

#include <gtest/gtest.h>

#include <time.h>

namespace {

qint64 kernelBootMs()
{
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}

TEST(TClock, TheSystemClockCountsFromTheBootTheKernelNames)
{
    platform::TClockOverride systemClock(nullptr);
    platform::TClock* clock = platform::Clock();
    const qint64 before = kernelBootMs();
    const qint64 boot = clock->BootMs();
    const qint64 after = kernelBootMs();
    EXPECT_GE(boot, before);
    EXPECT_LE(boot, after);
    QFile file(QStringLiteral("/proc/sys/kernel/random/boot_id"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString id = QString::fromLatin1(file.readAll()).trimmed();
    EXPECT_FALSE(id.isEmpty());
    EXPECT_EQ(clock->BootId(), id);
}

TEST(TClock, AManualClockKeepsTheBootClockApartFromTheWallClock)
{
    const QDateTime start(QDate(2026, 3, 2), QTime(9, 0));
    platform::TManualClock clock(start);
    const qint64 boot = clock.BootMs();
    const QString id = clock.BootId();
    EXPECT_FALSE(id.isEmpty());

    clock.Advance(1'500); // time passes
    EXPECT_EQ(clock.Now(), start.addMSecs(1'500));
    EXPECT_EQ(clock.BootMs(), boot + 1'500);

    clock.Advance(-60'000); // the wall clock set back: time does not go back
    EXPECT_EQ(clock.Now(), start.addMSecs(-58'500));
    EXPECT_EQ(clock.BootMs(), boot + 1'500);

    clock.ShiftWallClock(86'400'000); // set a day ahead: no time passes
    EXPECT_EQ(clock.Now(), start.addMSecs(-58'500).addDays(1));
    EXPECT_EQ(clock.BootMs(), boot + 1'500);

    clock.Sleep(250); // a sleep is time passing
    EXPECT_EQ(clock.BootMs(), boot + 1'750);

    clock.Reboot(QStringLiteral("second-boot"), 7'000);
    EXPECT_EQ(clock.BootId(), QStringLiteral("second-boot"));
    EXPECT_EQ(clock.BootMs(), 7'000);
    EXPECT_EQ(clock.Now(), start.addMSecs(-58'250).addDays(1)) << "a reboot leaves the wall clock";
    clock.Reboot(QStringLiteral("third-boot"), -5);
    EXPECT_EQ(clock.BootMs(), 0);
}

TEST(TClock, AStopScopeNamesTheStopOfItsThreadOnly)
{
    EXPECT_FALSE(platform::CurrentStop().stop_possible()) << "no scope: a stop that never comes";
    std::stop_source outer;
    std::stop_source inner;
    {
        const platform::TStopScope first(outer.get_token());
        EXPECT_TRUE(platform::CurrentStop().stop_possible());
        {
            const platform::TStopScope second(inner.get_token());
            inner.request_stop();
            EXPECT_TRUE(platform::CurrentStop().stop_requested());
        }
        EXPECT_FALSE(platform::CurrentStop().stop_requested()) << "the outer scope's own stop again";
        bool otherThreadSeesOne = true;
        std::thread([&] { otherThreadSeesOne = platform::CurrentStop().stop_possible(); }).join();
        EXPECT_FALSE(otherThreadSeesOne);
        outer.request_stop();
        EXPECT_TRUE(platform::CurrentStop().stop_requested());
    }
    EXPECT_FALSE(platform::CurrentStop().stop_possible());
}

} // namespace
