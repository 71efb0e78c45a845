#pragma once

#include <QByteArray>
#include <QString>

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>
#include <thread>

namespace taxsimtest {

// A stand-in for the tax authority's service on loopback that answers every POST with what the test
// sets: the replies no honest service sends (a bomb, a web page, a reason of a megabyte).
class TFakeTaxService
{
public:
    struct TReply
    {
        std::string actionCode;
        std::string contentType = "application/octet-stream";
        QByteArray body;
        qint64 streamedBytes = 0; // more than 0: a body of that many zero bytes, sent piece by piece
    };

    TFakeTaxService()
    {
        server_.Post(".*", [this](const httplib::Request&, httplib::Response& res) { answer(res); });
        // 0 when it cannot listen: every exchange with it then fails.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (port_ > 0 && !server_.is_running())
            std::this_thread::yield();
    }
    ~TFakeTaxService()
    {
        server_.stop();
        if (thread_.joinable())
            thread_.join();
    }
    TFakeTaxService(const TFakeTaxService&) = delete;
    TFakeTaxService& operator=(const TFakeTaxService&) = delete;

    void SetReply(TReply Reply)
    {
        std::lock_guard guard(lock_);
        reply_ = std::move(Reply);
    }
    int Port() const { return port_; }
    QString Url() const { return QStringLiteral("http://127.0.0.1:%1").arg(port_); }
    int Posts() const { return posts_; }

private:
    void answer(httplib::Response& res)
    {
        ++posts_;
        TReply reply;
        {
            std::lock_guard guard(lock_);
            reply = reply_;
        }
        res.status = 200;
        res.set_header("ACTION_CODE", reply.actionCode);
        if (reply.streamedBytes <= 0) {
            res.set_content(reply.body.constData(), static_cast<std::size_t>(reply.body.size()), reply.contentType);
            return;
        }
        const auto length = static_cast<std::size_t>(reply.streamedBytes);
        res.set_content_provider(length, reply.contentType,
                                 [](std::size_t offset, std::size_t size, httplib::DataSink& sink) {
                                     static const std::string zeros(64 * 1024, '\0');
                                     (void)offset;
                                     return sink.write(zeros.data(), std::min(size, zeros.size()));
                                 });
    }

    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::atomic<int> posts_{0};
    std::mutex lock_;
    TReply reply_;
};

} // namespace taxsimtest
