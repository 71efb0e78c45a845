#pragma once

#include "platform/QvPlatformGlobal.h"

#include <QDateTime>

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
    virtual QDateTime Now() = 0;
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
    void Sleep(int ms) override;
    bool SleepUnlessStopped(int ms, std::stop_token stop) override;
    void Advance(qint64 ms);
    qint64 SleptMs() const { return slept_; }

    void HoldSleepers(bool hold);
    // Threads in a held sleep now; held sleeps that a stop ended.
    int Sleepers() const { return sleepers_; }
    int StoppedSleeps() const { return stoppedSleeps_; }

private:
    std::mutex lock_;
    std::condition_variable_any moved_;
    QDateTime now_;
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

} // namespace platform
