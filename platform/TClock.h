#pragma once

#include "platform/QvPlatformGlobal.h"

#include <QDateTime>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <stop_token>

namespace platform {

// The time as the module sees it. Lock-outs, polling and splash timings ask this clock, so tests
// can run them without waiting.
class QVPLATFORM_EXPORT TClock
{
public:
    virtual ~TClock() = default;
    // The wall clock, which the user may set back and forth.
    virtual QDateTime Now() = 0;
    // Milliseconds since the machine started, the time it was suspended included (CLOCK_BOOTTIME):
    // setting the wall clock does not move it, and it never goes back within one boot.
    virtual qint64 BootMs() = 0;
    // Names the boot that BootMs counts from (/proc/sys/kernel/random/boot_id); empty when unknown.
    virtual QString BootId() = 0;
    // Blocks the calling thread for ms milliseconds of this clock's time.
    virtual void Sleep(int ms) = 0;
    // The same, but ends as soon as stop is requested; false when it ended that way. This
    // fallback cannot end early; the clocks of this library override it.
    virtual bool SleepUnlessStopped(int ms, std::stop_token stop);
};

// The clock in use: the system's unless a test installed another.
QVPLATFORM_EXPORT TClock* Clock();
// Null puts the system clock back.
QVPLATFORM_EXPORT void SetClock(TClock* clock);

// A clock that moves only when told to, or when someone sleeps on it. A sleep moves it at once,
// unless sleepers are held: then a sleep lasts until Advance reaches its end or its stop comes.
class QVPLATFORM_EXPORT TManualClock : public TClock
{
public:
    explicit TManualClock(const QDateTime& start = QDateTime(QDate(2026, 1, 1), QTime(9, 0)));
    QDateTime Now() override;
    qint64 BootMs() override;
    QString BootId() override;
    void Sleep(int ms) override;
    bool SleepUnlessStopped(int ms, std::stop_token stop) override;
    // Time passes: the wall clock and the boot clock move on by ms. Time never goes back, so a
    // negative ms only sets the wall clock back, as a user would.
    void Advance(qint64 ms);
    // The wall clock is set by ms, either way; no time passes.
    void ShiftWallClock(qint64 ms);
    // The machine started again as Id, Ms milliseconds ago; the wall clock stays.
    void Reboot(const QString& Id, qint64 Ms = 0);
    qint64 SleptMs() const { return slept_; }

    void HoldSleepers(bool hold);
    // Threads in a held sleep now; held sleeps that a stop ended.
    int Sleepers() const { return sleepers_; }
    int StoppedSleeps() const { return stoppedSleeps_; }

private:
    std::mutex lock_;
    std::condition_variable_any moved_;
    QDateTime now_;
    qint64 bootMs_ = 600'000;
    QString bootId_ = QStringLiteral("0b5e7c1d-0000-4000-8000-000000000001");
    bool hold_ = false;
    std::atomic<qint64> slept_{0};
    std::atomic<int> sleepers_{0};
    std::atomic<int> stoppedSleeps_{0};
};

// Installs a clock for the lifetime of the guard.
class QVPLATFORM_EXPORT TClockOverride
{
public:
    explicit TClockOverride(TClock* clock);
    ~TClockOverride();
    TClockOverride(const TClockOverride&) = delete;
    TClockOverride& operator=(const TClockOverride&) = delete;

private:
    TClock* previous_;
};

// The stop of the work the calling thread does now. A worker that can be stopped names its token
// for a scope, so that a wait deep inside what it calls (a network exchange of the host) ends as
// soon as the stop is requested, without a way through every interface in between. A thread that
// named none gets a token that is never requested.
QVPLATFORM_EXPORT std::stop_token CurrentStop();

class QVPLATFORM_EXPORT TStopScope
{
public:
    explicit TStopScope(std::stop_token stop);
    ~TStopScope();
    TStopScope(const TStopScope&) = delete;
    TStopScope& operator=(const TStopScope&) = delete;

private:
    std::stop_token previous_;
};

} // namespace platform
