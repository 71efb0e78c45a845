#include "host/qvhost/TQuitSignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The pipe the handler writes to: read end, write end.
int gPipe[2] = {-1, -1};

// SIGHUP too: the terminal qvhost was started from went away, which asks it to end as well.
constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

extern "C" void onQuitSignal(int signal)
{
    // write() is async-signal-safe; a full pipe drops the byte, and one waiting is enough.
    const int saved = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    const ssize_t written = write(gPipe[1], &number, 1);
    static_cast<void>(written);
    errno = saved;
}

} // namespace

TQuitSignals::TQuitSignals(QObject* parent)
    : QObject(parent)
{
    if (gPipe[0] >= 0 || pipe2(gPipe, O_NONBLOCK | O_CLOEXEC) != 0) {
        gPipe[0] = gPipe[1] = -1;
        return;
    }
    notifier_ = new QSocketNotifier(gPipe[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TQuitSignals::readPipe);
    struct sigaction action = {};
    action.sa_handler = &onQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : kSignals) {
        struct sigaction before = {};
        sigaction(signal, nullptr, &before);
        // Started by nohup, qvhost is to outlive its terminal: an ignored SIGHUP stays ignored.
        if (signal == SIGHUP && before.sa_handler == SIG_IGN)
            continue;
        sigaction(signal, &action, nullptr);
        watched_.append(signal);
    }
}

TQuitSignals::~TQuitSignals()
{
    if (!notifier_)
        return;
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (int signal : watched_)
        sigaction(signal, &action, nullptr);
    delete notifier_;
    close(gPipe[0]);
    close(gPipe[1]);
    gPipe[0] = gPipe[1] = -1;
}

QString TQuitSignals::SignalName(int Signal)
{
    switch (Signal) {
    case SIGTERM:
        return QStringLiteral("SIGTERM");
    case SIGINT:
        return QStringLiteral("SIGINT");
    case SIGHUP:
        return QStringLiteral("SIGHUP");
    default:
        return QStringLiteral("signal %1").arg(Signal);
    }
}

int TQuitSignals::Received()
{
    if (notifier_)
        readPipe();
    return first_;
}

int TQuitSignals::PendingFd() const
{
    return notifier_ ? gPipe[0] : -1;
}

void TQuitSignals::readPipe()
{
    unsigned char numbers[16];
    for (;;) {
        const ssize_t got = read(gPipe[0], numbers, sizeof numbers);
        if (got <= 0)
            break;
        for (ssize_t i = 0; i < got; ++i) {
            if (first_ == 0)
                first_ = numbers[i];
            Q_EMIT received(numbers[i]);
        }
    }
}
