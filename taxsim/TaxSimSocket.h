#pragma once

#include <QByteArray>
#include <QString>

#include <cerrno>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

// The listening socket of taxsim's address, in a header of its own: qvhost binds it at its start,
// before it loads taxsim for the first request, and taxsim's listener binds with it too. Both
// refuse a connection with a short plain answer.
namespace taxsimsocket {

// A non-blocking socket bound to Host:Port (0: a free port) and listening; -1 with Error otherwise.
inline int Listen(const QString& Host, int Port, QString& Error)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const QByteArray host = Host.toUtf8();
    const QByteArray port = QByteArray::number(Port);
    if (const int rc = ::getaddrinfo(host.constData(), port.constData(), &hints, &found); rc != 0) {
        Error =
            QStringLiteral("cannot listen on %1:%2: %3").arg(Host).arg(Port).arg(QString::fromUtf8(gai_strerror(rc)));
        return -1;
    }
    int fd = -1;
    for (addrinfo* a = found; a && fd < 0; a = a->ai_next) {
        fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0)
            continue;
        // The same port again after a refusal, past the old connections' TIME_WAIT.
        const int yes = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        if (::bind(fd, a->ai_addr, a->ai_addrlen) != 0 || ::listen(fd, SOMAXCONN) != 0) {
            ::close(fd);
            fd = -1;
        }
    }
    ::freeaddrinfo(found);
    if (fd < 0)
        Error = QStringLiteral("cannot listen on %1:%2").arg(Host).arg(Port);
    return fd;
}

// The port a bound socket listens on; 0 when it cannot be told.
inline int PortOf(int Socket)
{
    sockaddr_storage bound{};
    socklen_t length = sizeof bound;
    if (::getsockname(Socket, reinterpret_cast<sockaddr*>(&bound), &length) != 0)
        return 0;
    return ntohs(bound.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port
                                             : reinterpret_cast<sockaddr_in*>(&bound)->sin_port);
}

// Best effort on a non-blocking socket: a short answer fits its empty send buffer.
inline void SendNow(int Socket, const QByteArray& Bytes)
{
    qsizetype sent = 0;
    while (sent < Bytes.size()) {
        const ssize_t n = ::send(Socket, Bytes.constData() + sent, static_cast<std::size_t>(Bytes.size() - sent),
                                 MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        sent += n;
    }
}

// An HTTP answer of Status with Text as its plain body, closing the connection.
inline QByteArray PlainAnswer(int Status, const QByteArray& Text)
{
    const char* reason = "Error";
    switch (Status) {
    case 400:
        reason = "Bad Request";
        break;
    case 408:
        reason = "Request Timeout";
        break;
    case 411:
        reason = "Length Required";
        break;
    case 413:
        reason = "Payload Too Large";
        break;
    case 417:
        reason = "Expectation Failed";
        break;
    case 431:
        reason = "Request Header Fields Too Large";
        break;
    case 503:
        reason = "Service Unavailable";
        break;
    default:
        break;
    }
    const QByteArray body = Text + '\n';
    return "HTTP/1.1 " + QByteArray::number(Status) + ' ' + reason
        + "\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: " + QByteArray::number(body.size())
        + "\r\nConnection: close\r\n\r\n" + body;
}

} // namespace taxsimsocket
