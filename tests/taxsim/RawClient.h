#pragma once

#include <QByteArray>
#include <QElapsedTimer>

#include <algorithm>

#include <gtest/gtest.h>

#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace taxsimtest {

// A client on a plain socket to 127.0.0.1, which sends what a test tells it to, as slowly as the
// test likes: what a hostile client does.
class RawClient
{
public:
    explicit RawClient(int Port, int ReceiveBuffer = 0)
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (ReceiveBuffer > 0)
            ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &ReceiveBuffer, sizeof ReceiveBuffer);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<uint16_t>(Port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = fd_ >= 0 && ::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
        EXPECT_TRUE(connected_) << "cannot connect to port " << Port;
    }
    ~RawClient()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    bool Connected() const { return connected_; }

    // All of Bytes, or false once the service has closed the connection.
    bool Send(const QByteArray& Bytes)
    {
        qsizetype sent = 0;
        while (sent < Bytes.size()) {
            const ssize_t n =
                ::send(fd_, Bytes.constData() + sent, static_cast<size_t>(Bytes.size() - sent), MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            sent += n;
        }
        return true;
    }

    // What arrives until the service closes the connection, or TimeoutMs pass (Closed says which).
    QByteArray Receive(int TimeoutMs, bool* Closed = nullptr) { return receiveUntil(TimeoutMs, {}, Closed); }

    // What arrives until it holds Text, the connection closes or TimeoutMs pass.
    QByteArray ReceiveUntil(const QByteArray& Text, int TimeoutMs) { return receiveUntil(TimeoutMs, Text, nullptr); }

    // Whether the service has closed the connection (nothing more to read, or a reset).
    bool ClosedBy(int TimeoutMs)
    {
        bool closed = false;
        Receive(TimeoutMs, &closed);
        return closed;
    }

private:
    QByteArray receiveUntil(int timeoutMs, const QByteArray& text, bool* closed)
    {
        QByteArray got;
        QElapsedTimer timer;
        timer.start();
        if (closed)
            *closed = false;
        while (timer.elapsed() < timeoutMs && (text.isEmpty() || !got.contains(text))) {
            pollfd p{fd_, POLLIN, 0};
            const int ready = ::poll(&p, 1, static_cast<int>(std::max<qint64>(0, timeoutMs - timer.elapsed())));
            if (ready <= 0)
                continue;
            char chunk[65536];
            const ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                if (closed)
                    *closed = true;
                break;
            }
            got.append(chunk, n);
        }
        return got;
    }

    int fd_ = -1;
    bool connected_ = false;
};

} // namespace taxsimtest
