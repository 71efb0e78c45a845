#include "platform/TClock.h"

#include <QFile>
#include <QThread>

#include <chrono>
#include <ctime>
#include <utility>

namespace platform {

namespace {

class TSystemClock : public TClock
{
public:
    QDateTime Now() override { return QDateTime::currentDateTime(); }
    qint64 BootMs() override
    {
        timespec now{};
        clock_gettime(CLOCK_BOOTTIME, &now);
        return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
    }
    QString BootId() override
    {
        // A process never outlives its boot.
        static const QString id = [] {
            QFile file(QStringLiteral("/proc/sys/kernel/random/boot_id"));
            if (!file.open(QIODevice::ReadOnly))
                return QString();
            return QString::fromLatin1(file.read(64)).trimmed();
        }();
        return id;
    }
    void Sleep(int ms) override { QThread::msleep(static_cast<unsigned long>(std::max(0, ms))); }
    bool SleepUnlessStopped(int ms, std::stop_token stop) override
    {
        std::mutex lock;
        std::condition_variable_any never;
        std::unique_lock guard(lock);
        never.wait_for(guard, stop, std::chrono::milliseconds(std::max(0, ms)), [] { return false; });
        return !stop.stop_requested();
    }
};

TSystemClock systemClock;
std::atomic<TClock*> current{&systemClock};
thread_local std::stop_token currentStop;

} // namespace

bool TClock::SleepUnlessStopped(int ms, std::stop_token stop)
{
    if (stop.stop_requested())
        return false;
    Sleep(ms);
    return !stop.stop_requested();
}

TClock* Clock()
{
    return current.load();
}

void SetClock(TClock* clock)
{
    current.store(clock ? clock : &systemClock);
}

TManualClock::TManualClock(const QDateTime& start)
    : now_(start)
{
}

QDateTime TManualClock::Now()
{
    std::lock_guard guard(lock_);
    return now_;
}

qint64 TManualClock::BootMs()
{
    std::lock_guard guard(lock_);
    return bootMs_;
}

QString TManualClock::BootId()
{
    std::lock_guard guard(lock_);
    return bootId_;
}

void TManualClock::Sleep(int ms)
{
    SleepUnlessStopped(ms, std::stop_token());
}

bool TManualClock::SleepUnlessStopped(int ms, std::stop_token stop)
{
    if (stop.stop_requested())
        return false;
    std::unique_lock guard(lock_);
    if (!hold_) {
        guard.unlock();
        slept_ += ms;
        Advance(ms);
        // Give other threads a turn, as a real sleep would.
        QThread::yieldCurrentThread();
        return true;
    }
    const QDateTime end = now_.addMSecs(ms);
    ++sleepers_;
    // A held sleeper gives up after ten real seconds, so a stop that never comes fails a test
    // instead of hanging it.
    const bool reached = moved_.wait_for(guard, stop, std::chrono::seconds(10), [&] { return !hold_ || now_ >= end; });
    --sleepers_;
    if (!reached) {
        if (stop.stop_requested())
            ++stoppedSleeps_;
        return false;
    }
    slept_ += ms;
    return true;
}

void TManualClock::Advance(qint64 ms)
{
    {
        std::lock_guard guard(lock_);
        now_ = now_.addMSecs(ms);
        if (ms > 0)
            bootMs_ += ms;
    }
    moved_.notify_all();
}

void TManualClock::ShiftWallClock(qint64 ms)
{
    std::lock_guard guard(lock_);
    now_ = now_.addMSecs(ms);
}

void TManualClock::Reboot(const QString& Id, qint64 Ms)
{
    std::lock_guard guard(lock_);
    bootId_ = Id;
    bootMs_ = std::max<qint64>(Ms, 0);
}

void TManualClock::HoldSleepers(bool hold)
{
    {
        std::lock_guard guard(lock_);
        hold_ = hold;
    }
    moved_.notify_all();
}

TClockOverride::TClockOverride(TClock* clock)
    : previous_(Clock())
{
    SetClock(clock);
}

TClockOverride::~TClockOverride()
{
    SetClock(previous_);
}

std::stop_token CurrentStop()
{
    return currentStop;
}

TStopScope::TStopScope(std::stop_token stop)
    : previous_(std::exchange(currentStop, std::move(stop)))
{
}

TStopScope::~TStopScope()
{
    currentStop = std::move(previous_);
}

} // namespace platform
