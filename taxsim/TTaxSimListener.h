#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// taxsim's connections. One thread reads every request in full, within a deadline and size
// bounds, before a small pool of workers answers it: a client that sends slowly, or not at all,
// holds a socket and its buffer, never a worker, so it keeps no other client waiting. One request
// a connection; the answer closes it.
class TTaxSimListener
{
public:
    struct TLimits
    {
        qint64 bodyBytes = 1024 * 1024; // a request's body; a larger one is refused (413) unread
        int headerBytes = 16 * 1024; // the request line and headers (431)
        int readTimeoutMs = 10000; // from the connection to the request's last byte (408)
        int writeTimeoutMs = 10000; // for the whole answer, from its first byte
        int connections = 256; // read at once; one more drops the oldest of them
        int workers = 4; // each started when a request finds none free
        int queued = 64; // complete requests waiting for a worker; one more is refused (503)
    };

    // One complete request and its connection, in a worker's hands.
    class TExchange
    {
    public:
        TExchange(int Socket, QByteArray Request, int WriteTimeoutMs);
        // The request line, the headers (without "Expect", already answered) and the body.
        const QByteArray& Request() const { return request_; }
        int Socket() const { return socket_; }
        // Writes all of Data within the write time-out, counted from the first write; false once
        // the peer is gone or too slow.
        bool Write(const char* Data, std::size_t Size);
        bool Writable() const;

    private:
        int socket_;
        QByteArray request_;
        int writeTimeoutMs_;
        qint64 deadlineMs_ = 0;
        bool failed_ = false;
    };
    using Handler = std::function<void(TExchange&)>;

    TTaxSimListener(TLimits Limits, Handler Handler);
    ~TTaxSimListener();
    TTaxSimListener(const TTaxSimListener&) = delete;
    TTaxSimListener& operator=(const TTaxSimListener&) = delete;

    // Binds Host:Port (0: a free port) and starts reading. False with Error otherwise.
    bool Listen(const QString& Host, int Port, QString& Error);
    // Starts reading from Socket, a non-blocking socket bound and listening already, which is the
    // listener's from now on (Close closes it). False with Error, the socket left to the caller.
    bool Serve(int Socket, QString& Error);
    int Port() const { return port_; }
    // Stops accepting, drops the connections being read and the requests still waiting, and waits
    // until the workers have finished the answers they are giving.
    void Close();

private:
    struct TJob
    {
        int socket;
        QByteArray request;
    };
    struct TConnection;

    void readRequests();
    // False when the connection is done with (closed or handed over).
    bool receive(TConnection& c, qint64 now);
    bool parse(TConnection& c, qint64 now);
    void refuse(TConnection& c, int status, const char* why, qint64 now);
    bool enqueue(TJob job);
    void work();

    const TLimits limits_;
    const Handler handler_;
    int listenSocket_ = -1;
    int wakeSocket_ = -1; // an eventfd: Close wakes the reader through it
    int port_ = 0;
    std::atomic<bool> closing_{false};
    std::thread reader_;

    std::mutex poolLock_;
    std::condition_variable poolWake_;
    std::deque<TJob> jobs_;
    std::vector<std::thread> workers_;
    std::size_t idle_ = 0;
    bool poolClosing_ = false;
};
