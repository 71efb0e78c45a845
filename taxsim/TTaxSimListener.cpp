#include "taxsim/TTaxSimListener.h"

#include "taxsim/TaxSimSocket.h"

#include <QByteArrayList>

#include <algorithm>
#include <chrono>
#include <limits>

#include <cerrno>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// After a refusal the rest of the request is read and thrown away for this long, so that the
// client sees the answer rather than a reset connection.
constexpr qint64 DrainMs = 2000;
// What one connection may take of the reader in one turn, so that a fast sender does not starve
// the others.
constexpr int TurnBytes = 1024 * 1024;

qint64 nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void closeSocket(int fd)
{
    if (fd >= 0)
        ::close(fd);
}

} // namespace

struct TTaxSimListener::TConnection
{
    int socket = -1;
    qint64 deadlineMs = 0;
    QByteArray buffer;
    qsizetype headerEnd = -1; // past the blank line once the headers are in
    qint64 bodyLength = 0;
    bool draining = false; // answered already: what still comes is thrown away
};

TTaxSimListener::TExchange::TExchange(int Socket, QByteArray Request, int WriteTimeoutMs)
    : socket_(Socket)
    , request_(std::move(Request))
    , writeTimeoutMs_(WriteTimeoutMs)
{
}

bool TTaxSimListener::TExchange::Writable() const
{
    return !failed_ && (deadlineMs_ == 0 || nowMs() < deadlineMs_);
}

bool TTaxSimListener::TExchange::Write(const char* Data, std::size_t Size)
{
    // From the answer's first byte: a handler told to be slow takes its time before it.
    if (deadlineMs_ == 0)
        deadlineMs_ = nowMs() + writeTimeoutMs_;
    std::size_t sent = 0;
    while (!failed_ && sent < Size) {
        const qint64 left = deadlineMs_ - nowMs();
        if (left <= 0) {
            failed_ = true;
            break;
        }
        pollfd p{socket_, POLLOUT, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(std::min<qint64>(left, std::numeric_limits<int>::max())));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready == 0)
            continue; // the deadline, checked above
        if (ready < 0 || (p.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) {
            failed_ = true;
            break;
        }
        const ssize_t n = ::send(socket_, Data + sent, Size - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0)
            sent += static_cast<std::size_t>(n);
        else if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
            failed_ = true;
    }
    return !failed_;
}

TTaxSimListener::TTaxSimListener(TLimits Limits, Handler Handler)
    : limits_(Limits)
    , handler_(std::move(Handler))
{
}

TTaxSimListener::~TTaxSimListener()
{
    Close();
}

bool TTaxSimListener::Listen(const QString& Host, int Port, QString& Error)
{
    const int fd = taxsimsocket::Listen(Host, Port, Error);
    if (fd < 0)
        return false;
    if (Serve(fd, Error))
        return true;
    ::close(fd);
    return false;
}

bool TTaxSimListener::Serve(int Socket, QString& Error)
{
    const int wake = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (wake < 0) {
        Error = QStringLiteral("cannot serve port %1: no event descriptor").arg(taxsimsocket::PortOf(Socket));
        return false;
    }
    port_ = taxsimsocket::PortOf(Socket);
    listenSocket_ = Socket;
    wakeSocket_ = wake;
    closing_ = false;
    {
        std::lock_guard guard(poolLock_);
        poolClosing_ = false;
    }
    reader_ = std::thread([this] { readRequests(); });
    return true;
}

void TTaxSimListener::Close()
{
    if (reader_.joinable()) {
        closing_ = true;
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = ::write(wakeSocket_, &one, sizeof one);
        reader_.join();
    }
    closeSocket(listenSocket_);
    closeSocket(wakeSocket_);
    listenSocket_ = -1;
    wakeSocket_ = -1;

    std::vector<std::thread> workers;
    {
        std::lock_guard guard(poolLock_);
        poolClosing_ = true;
        for (const TJob& job : jobs_)
            closeSocket(job.socket);
        jobs_.clear();
        workers.swap(workers_);
    }
    poolWake_.notify_all();
    for (std::thread& t : workers)
        t.join();
}

void TTaxSimListener::readRequests()
{
    std::vector<TConnection> connections;
    std::vector<pollfd> polled;
    while (!closing_) {
        polled.clear();
        polled.push_back({wakeSocket_, POLLIN, 0});
        polled.push_back({listenSocket_, POLLIN, 0});
        qint64 next = std::numeric_limits<qint64>::max();
        for (const TConnection& c : connections) {
            polled.push_back({c.socket, POLLIN, 0});
            next = std::min(next, c.deadlineMs);
        }
        const qint64 before = nowMs();
        const int wait = next == std::numeric_limits<qint64>::max()
            ? -1
            : static_cast<int>(std::clamp<qint64>(next - before, 0, std::numeric_limits<int>::max()));
        if (::poll(polled.data(), polled.size(), wait) < 0 && errno != EINTR)
            break;
        if (closing_)
            break;
        const qint64 now = nowMs();

        // The connections polled above are the first ones, in their order.
        std::vector<TConnection> kept;
        kept.reserve(connections.size() + 1);
        for (std::size_t i = 0; i < connections.size(); ++i) {
            TConnection& c = connections[i];
            if (polled[i + 2].revents != 0 && !receive(c, now))
                continue;
            if (c.deadlineMs <= now) {
                if (!c.draining)
                    taxsimsocket::SendNow(c.socket,
                                          taxsimsocket::PlainAnswer(408, "the request did not arrive in time"));
                closeSocket(c.socket);
                continue;
            }
            kept.push_back(std::move(c));
        }
        connections.swap(kept);

        if (polled[1].revents != 0) {
            for (;;) {
                const int fd = ::accept4(listenSocket_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
                if (fd < 0) {
                    if (errno == EINTR || errno == ECONNABORTED)
                        continue;
                    if (errno == EMFILE || errno == ENFILE) {
                        // Out of descriptors: the waiting connection would wake this loop at once
                        // again; the oldest one being read makes room, or a pause does.
                        if (connections.empty()) {
                            std::this_thread::sleep_for(std::chrono::milliseconds(50));
                        } else {
                            closeSocket(connections.front().socket);
                            connections.erase(connections.begin());
                        }
                    }
                    break;
                }
                if (static_cast<int>(connections.size()) >= limits_.connections) {
                    // The oldest has had the longest time to send its request.
                    closeSocket(connections.front().socket);
                    connections.erase(connections.begin());
                }
                TConnection c;
                c.socket = fd;
                c.deadlineMs = now + limits_.readTimeoutMs;
                connections.push_back(std::move(c));
            }
        }
    }
    for (const TConnection& c : connections)
        closeSocket(c.socket);
}

bool TTaxSimListener::receive(TConnection& c, qint64 now)
{
    char chunk[16 * 1024];
    int taken = 0;
    while (taken < TurnBytes) {
        const ssize_t n = ::recv(c.socket, chunk, sizeof chunk, MSG_DONTWAIT);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return true;
        if (n <= 0) {
            // Gone before its request was whole, or done reading the answer to a refusal.
            closeSocket(c.socket);
            return false;
        }
        taken += static_cast<int>(n);
        if (c.draining)
            continue;
        c.buffer.append(chunk, n);
        if (!parse(c, now))
            return false;
    }
    return true;
}

bool TTaxSimListener::parse(TConnection& c, qint64 now)
{
    if (c.headerEnd < 0) {
        const qsizetype blank = c.buffer.indexOf("\r\n\r\n");
        if (blank < 0 || blank + 4 > limits_.headerBytes) {
            if (blank >= 0 || c.buffer.size() > limits_.headerBytes)
                refuse(c, 431, "the request line and headers are too long", now);
            return true;
        }
        QByteArrayList lines = c.buffer.left(blank).split('\n');
        int lengths = 0;
        bool expectContinue = false;
        QByteArray head = lines.takeFirst().trimmed() + "\r\n";
        for (const QByteArray& line : lines) {
            const qsizetype colon = line.indexOf(':');
            const QByteArray name = line.left(colon).trimmed().toLower();
            const QByteArray value = line.mid(colon + 1).trimmed();
            if (colon > 0 && name == "content-length") {
                bool ok = false;
                c.bodyLength = value.toLongLong(&ok);
                if (!ok || c.bodyLength < 0 || value.startsWith('+') || ++lengths > 1) {
                    refuse(c, 400, "one Content-Length with a number of bytes", now);
                    return true;
                }
            } else if (colon > 0 && name == "transfer-encoding") {
                // The body's length must be known before it is read.
                refuse(c, 411, "a request body is sent with its Content-Length", now);
                return true;
            } else if (colon > 0 && name == "expect") {
                if (value.toLower() != "100-continue") {
                    refuse(c, 417, "only 100-continue is understood", now);
                    return true;
                }
                expectContinue = true;
                continue;
            }
            head += line.trimmed() + "\r\n";
        }
        if (c.bodyLength > limits_.bodyBytes) {
            refuse(c, 413, "the request body is larger than " + QByteArray::number(limits_.bodyBytes) + " bytes", now);
            return true;
        }
        // The worker sees the request without the expectation it was already answered for.
        c.buffer = head + "\r\n" + c.buffer.mid(blank + 4);
        c.headerEnd = head.size() + 2;
        if (expectContinue)
            taxsimsocket::SendNow(c.socket, QByteArrayLiteral("HTTP/1.1 100 Continue\r\n\r\n"));
    }
    if (c.buffer.size() < c.headerEnd + c.bodyLength)
        return true;
    c.buffer.truncate(c.headerEnd + c.bodyLength);
    const int fd = c.socket;
    if (!enqueue({fd, std::move(c.buffer)})) {
        taxsimsocket::SendNow(fd, taxsimsocket::PlainAnswer(503, "too many requests at once; try again"));
        closeSocket(fd);
    }
    return false;
}

void TTaxSimListener::refuse(TConnection& c, int status, const char* why, qint64 now)
{
    taxsimsocket::SendNow(c.socket, taxsimsocket::PlainAnswer(status, why));
    ::shutdown(c.socket, SHUT_WR);
    c.buffer = QByteArray();
    c.draining = true;
    c.deadlineMs = std::min(c.deadlineMs, now + DrainMs);
}

bool TTaxSimListener::enqueue(TJob job)
{
    {
        std::lock_guard guard(poolLock_);
        if (poolClosing_ || static_cast<int>(jobs_.size()) >= limits_.queued)
            return false;
        jobs_.push_back(std::move(job));
        if (idle_ < jobs_.size() && static_cast<int>(workers_.size()) < limits_.workers)
            workers_.emplace_back([this] { work(); });
    }
    poolWake_.notify_one();
    return true;
}

void TTaxSimListener::work()
{
    std::unique_lock guard(poolLock_);
    for (;;) {
        ++idle_;
        poolWake_.wait(guard, [this] { return poolClosing_ || !jobs_.empty(); });
        --idle_;
        if (poolClosing_)
            return;
        TJob job = std::move(jobs_.front());
        jobs_.pop_front();
        guard.unlock();
        {
            TExchange exchange(job.socket, std::move(job.request), limits_.writeTimeoutMs);
            try {
                handler_(exchange);
            } catch (...) {
                // The handler answers its own failures; a connection is closed whatever happens.
            }
        }
        ::shutdown(job.socket, SHUT_WR);
        closeSocket(job.socket);
        guard.lock();
    }
}
