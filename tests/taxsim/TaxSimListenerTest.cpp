#include "taxsim/TTaxSimListener.h"

#include "tests/taxsim/RawClient.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

using taxsimtest::RawClient;

namespace {

const QByteArray GET = QByteArrayLiteral("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
const QByteArray OK = QByteArrayLiteral("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok");

// A gate the test opens: handlers wait at it.
class Gate
{
public:
    void Wait()
    {
        std::unique_lock guard(lock_);
        ++waiting_;
        changed_.notify_all();
        changed_.wait(guard, [this] { return open_; });
    }
    bool WaitForWaiting(int Count)
    {
        std::unique_lock guard(lock_);
        return changed_.wait_for(guard, std::chrono::seconds(10), [&] { return waiting_ >= Count; });
    }
    void Open()
    {
        std::lock_guard guard(lock_);
        open_ = true;
        changed_.notify_all();
    }

private:
    std::mutex lock_;
    std::condition_variable changed_;
    int waiting_ = 0;
    bool open_ = false;
};

bool waitFor(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

} // namespace

TEST(TTaxSimListener, ARequestBeyondTheQueueIsRefusedAndTheQueuedOnesAreAnswered)
{
    TTaxSimListener::TLimits limits;
    limits.workers = 1;
    limits.queued = 1;
    Gate gate;
    TTaxSimListener listener(limits, [&](TTaxSimListener::TExchange& exchange) {
        gate.Wait();
        exchange.Write(OK.constData(), static_cast<std::size_t>(OK.size()));
    });
    QString error;
    ASSERT_TRUE(listener.Listen(QStringLiteral("127.0.0.1"), 0, error)) << error.toStdString();

    RawClient running(listener.Port());
    ASSERT_TRUE(running.Send(GET));
    ASSERT_TRUE(gate.WaitForWaiting(1)) << "the one worker took the first request";
    RawClient queued(listener.Port());
    ASSERT_TRUE(queued.Send(GET));
    // Nothing tells the test when the reader has queued it; a refusal would come at once.
    EXPECT_TRUE(queued.ReceiveUntil("HTTP/1.1", 300).isEmpty()) << "the second waits in the queue";
    RawClient refused(listener.Port());
    ASSERT_TRUE(refused.Send(GET));
    EXPECT_TRUE(refused.ReceiveUntil("\r\n", 5000).startsWith("HTTP/1.1 503 ")) << "the queue holds one";

    gate.Open();
    EXPECT_TRUE(running.Receive(5000).endsWith("\r\n\r\nok"));
    EXPECT_TRUE(queued.Receive(5000).endsWith("\r\n\r\nok"));
}

TEST(TTaxSimListener, AnAnswerNobodyReadsEndsAtTheWriteTimeOut)
{
    TTaxSimListener::TLimits limits;
    limits.writeTimeoutMs = 300;
    std::atomic<int> written{-1};
    TTaxSimListener listener(limits, [&](TTaxSimListener::TExchange& exchange) {
        // Far more than the socket buffers hold.
        const QByteArray big(64 * 1024 * 1024, 'x');
        written = exchange.Write(big.constData(), static_cast<std::size_t>(big.size())) ? 1 : 0;
    });
    QString error;
    ASSERT_TRUE(listener.Listen(QStringLiteral("127.0.0.1"), 0, error)) << error.toStdString();
    RawClient reader(listener.Port(), 4096);
    ASSERT_TRUE(reader.Send(GET));
    EXPECT_TRUE(waitFor([&] { return written >= 0; }, 10000)) << "the worker is still writing";
    EXPECT_EQ(written, 0) << "the write gave up";
    EXPECT_TRUE(reader.ClosedBy(5000)) << "and the connection was closed";
}

TEST(TTaxSimListener, OneConnectionMoreThanItReadsDropsTheOldest)
{
    TTaxSimListener::TLimits limits;
    limits.connections = 3;
    TTaxSimListener listener(limits,
                             [](TTaxSimListener::TExchange& exchange) { exchange.Write(OK.constData(), OK.size()); });
    QString error;
    ASSERT_TRUE(listener.Listen(QStringLiteral("127.0.0.1"), 0, error)) << error.toStdString();
    std::vector<std::unique_ptr<RawClient>> slow;
    for (int i = 0; i < 3; ++i) {
        slow.push_back(std::make_unique<RawClient>(listener.Port()));
        ASSERT_TRUE(slow.back()->Send("GET / HTTP/1.1\r\n"));
    }
    // Three are read at once: none is dropped yet.
    EXPECT_FALSE(slow[0]->ClosedBy(200));
    slow.push_back(std::make_unique<RawClient>(listener.Port()));
    ASSERT_TRUE(slow.back()->Send("GET / HTTP/1.1\r\n"));
    EXPECT_TRUE(slow[0]->ClosedBy(5000)) << "the fourth pushed out the first";
    EXPECT_FALSE(slow[1]->ClosedBy(100));
    // The others finish their requests and are answered.
    for (std::size_t i = 1; i < slow.size(); ++i) {
        ASSERT_TRUE(slow[i]->Send("Host: 127.0.0.1\r\n\r\n"));
        EXPECT_TRUE(slow[i]->Receive(5000).endsWith("\r\n\r\nok")) << i;
    }
}

TEST(TTaxSimListener, TheWriteTimeOutCountsFromTheAnswersFirstByte)
{
    TTaxSimListener::TLimits limits;
    limits.writeTimeoutMs = 100;
    TTaxSimListener listener(limits, [](TTaxSimListener::TExchange& exchange) {
        // A handler told to be slow answers late, and its answer still goes out.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        exchange.Write(OK.constData(), static_cast<std::size_t>(OK.size()));
    });
    QString error;
    ASSERT_TRUE(listener.Listen(QStringLiteral("127.0.0.1"), 0, error)) << error.toStdString();
    RawClient client(listener.Port());
    ASSERT_TRUE(client.Send(GET));
    EXPECT_TRUE(client.Receive(5000).endsWith("\r\n\r\nok"));
}
