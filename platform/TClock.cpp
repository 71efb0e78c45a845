#include "platform/TClock.h"

#include <QThread>

namespace platform {

namespace {

class TSystemClock : public TClock
{
public:
    QDateTime Now() override { return QDateTime::currentDateTime(); }
    void Sleep(int ms) override { QThread::msleep(static_cast<unsigned long>(std::max(0, ms))); }
};

TSystemClock systemClock;
std::atomic<TClock*> current{&systemClock};

} // namespace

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

void TManualClock::Sleep(int ms)
{
    slept_ += ms;
    Advance(ms);
    // Give other threads a turn, as a real sleep would.
    QThread::yieldCurrentThread();
}

void TManualClock::Advance(qint64 ms)
{
    std::lock_guard guard(lock_);
    now_ = now_.addMSecs(ms);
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

} // namespace platform
