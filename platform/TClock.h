#pragma once

#include "platform/QvPlatformGlobal.h"

#include <QDateTime>

#include <atomic>
#include <mutex>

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
};

// The clock in use: the system's unless a test installed another.
QVPLATFORM_EXPORT TClock* Clock();
// Null puts the system clock back.
QVPLATFORM_EXPORT void SetClock(TClock* clock);

// A clock that moves only when told to, or when someone sleeps on it.
class QVPLATFORM_EXPORT TManualClock : public TClock
{
public:
    explicit TManualClock(const QDateTime& start = QDateTime(QDate(2026, 1, 1), QTime(9, 0)));
    QDateTime Now() override;
    void Sleep(int ms) override;
    void Advance(qint64 ms);
    qint64 SleptMs() const { return slept_; }

private:
    std::mutex lock_;
    QDateTime now_;
    std::atomic<qint64> slept_{0};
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
