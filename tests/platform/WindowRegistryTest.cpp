#include "platform/Messages.h"
#include "platform/SysString.h"
#include "platform/TWindowHandle.h"
#include "platform/WindowClass.h"

#include <QTest>
#include <QThread>
#include <QWidget>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <stop_token>
#include <thread>

using namespace platform;

TEST(WindowRegistry, FindWindowByClassAndTitleInCreationOrder)
{
    QObject owner;
    auto none = [](UINT, WPARAM, LPARAM) -> LRESULT { return 0; };
    TWindowHandle first(QStringLiteral("Tfrm_Test"), &owner, none, QStringLiteral("one"));
    TWindowHandle second(QStringLiteral("Tfrm_Test"), &owner, none, QStringLiteral("two"));
    EXPECT_EQ(FindWindow(QStringLiteral("Tfrm_Test")), first.handle());
    EXPECT_EQ(FindWindow(QStringLiteral("Tfrm_Test"), QStringLiteral("two")), second.handle());
    EXPECT_EQ(FindWindow(QString(), QStringLiteral("two")), second.handle());
    EXPECT_EQ(FindWindow(QStringLiteral("Tfrm_Other")), HWND(0));
    second.setTitle(QStringLiteral("renamed"));
    EXPECT_EQ(GetWindowText(second.handle()), QStringLiteral("renamed"));
    EXPECT_EQ(GetClassName(first.handle()), QStringLiteral("Tfrm_Test"));
}

TEST(WindowRegistry, HandleGoesAwayWithItsObjectAndItsReceiver)
{
    HWND h = 0;
    {
        QObject owner;
        TWindowHandle w(QStringLiteral("Tfrm_Gone"), &owner, [](UINT, WPARAM, LPARAM) -> LRESULT { return 7; });
        h = w.handle();
        EXPECT_TRUE(IsWindow(h));
        EXPECT_EQ(SendMessage(h, WM_USER), 7);
    }
    EXPECT_FALSE(IsWindow(h));
    EXPECT_EQ(SendMessage(h, WM_USER), 0);
    EXPECT_FALSE(PostMessage(h, WM_USER));

    auto* receiver = new QObject;
    TWindowHandle orphan(QStringLiteral("Tfrm_Orphan"), receiver, [](UINT, WPARAM, LPARAM) -> LRESULT { return 7; });
    delete receiver;
    EXPECT_EQ(SendMessage(orphan.handle(), WM_USER), 0);
}

TEST(WindowRegistry, SendFromWorkerThreadRunsInGuiThreadAndWaitsForTheResult)
{
    QWidget widget;
    Qt::HANDLE handledIn = nullptr;
    TWindowHandle w(QStringLiteral("Tfrm_Main"), &widget, [&](UINT msg, WPARAM wp, LPARAM lp) -> LRESULT {
        handledIn = QThread::currentThreadId();
        return msg == WM_USER ? static_cast<LRESULT>(wp) + lp : 0;
    });
    EXPECT_EQ(WidgetFromHandle(w.handle()), &widget);
    EXPECT_EQ(HandleOfWidget(&widget), w.handle());

    std::atomic<LRESULT> result{-1};
    std::atomic<bool> done{false};
    std::thread worker([&] {
        result = SendMessage(w.handle(), WM_USER, 40, 2);
        done = true;
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return done.load(); }, 5000));
    worker.join();
    EXPECT_EQ(result.load(), 42);
    EXPECT_EQ(handledIn, QThread::currentThreadId());
}

namespace {

// A window that counts what it handles in its own state, so a handler run after it is gone
// would read freed memory.
class TCountingWindow : public QWidget
{
public:
    explicit TCountingWindow(std::atomic<int>& handled)
        : handled_(handled)
        , handle(QStringLiteral("Tfrm_Counting"), this, [this](UINT, WPARAM, LPARAM) -> LRESULT {
            ++count_;
            ++handled_;
            return 1;
        })
    {
    }
    std::atomic<int>& handled_;
    int count_ = 0;
    TWindowHandle handle;
};

// Sends to one window in a loop until told to stop; shared so a stuck worker can be left behind.
struct TSenderLoop
{
    std::atomic<bool> stop{false};
    std::atomic<bool> finished{false};
    std::atomic<int> answered{0};
    std::atomic<int> notHandled{0};
    std::atomic<int> notHandledAfterGone{0};
    std::atomic<bool> gone{false};

    void run(HWND window)
    {
        while (!stop) {
            const bool wasGone = gone;
            if (SendMessage(window, WM_USER) == 1) {
                ++answered;
            } else {
                ++notHandled;
                if (wasGone)
                    ++notHandledAfterGone;
            }
        }
        finished = true;
    }
};

bool waitWithoutEvents(const std::atomic<bool>& flag, std::chrono::milliseconds limit)
{
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!flag && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return flag;
}

} // namespace

// Senders in a worker race the GUI thread destroying the window: the handle with its owner, or
// the receiver before its handle. Every send ends, none is handled after the window is gone.
TEST(WindowRegistry, AWindowDestroyedWhileAWorkerSendsToItAnswersNotHandled)
{
    for (const bool receiverFirst : {false, true}) {
        for (int round = 0; round < 40; ++round) {
            SCOPED_TRACE(testing::Message()
                         << (receiverFirst ? "receiver first" : "handle with its owner") << ", round " << round);
            std::atomic<int> handled{0};
            auto* window = new TCountingWindow(handled);
            std::unique_ptr<TWindowHandle> separate;
            QObject* receiver = window;
            HWND h = window->handle.handle();
            if (receiverFirst) {
                separate = std::make_unique<TWindowHandle>(QStringLiteral("Tfrm_Separate"), receiver,
                                                           [window](UINT, WPARAM, LPARAM) -> LRESULT {
                                                               ++window->count_;
                                                               return 1;
                                                           });
                h = separate->handle();
            }
            auto loop = std::make_shared<TSenderLoop>();
            std::thread worker([loop, h] { loop->run(h); });
            // Let sends flow, then destroy at whatever point the worker has reached.
            ASSERT_TRUE(QTest::qWaitFor([&] { return loop->answered >= 1 + round % 5; }, 5000));
            if (round % 2)
                QCoreApplication::processEvents();
            delete window;
            loop->gone = true;
            const int handledWhenGone = handled;
            const int answeredBefore = loop->answered;
            // The worker's next sends return at once, without this thread handling anything.
            EXPECT_TRUE(QTest::qWaitFor([&] { return loop->notHandledAfterGone >= 3; }, 5000));
            loop->stop = true;
            if (!waitWithoutEvents(loop->finished, std::chrono::seconds(10))) {
                ADD_FAILURE() << "a send to a destroyed window never returned";
                worker.detach();
                return;
            }
            worker.join();
            separate.reset();
            QCoreApplication::processEvents();
            EXPECT_EQ(handled.load(), handledWhenGone) << "handled after the window was gone";
            EXPECT_LE(loop->answered.load(), answeredBefore + 1) << "answered after the window was gone";
            EXPECT_FALSE(IsWindow(h));
        }
    }
}

TEST(WindowRegistry, AStoppedSenderIsReleasedAndItsMessageNeverHandled)
{
    QObject owner;
    std::atomic<int> handled{0};
    TWindowHandle w(QStringLiteral("Tfrm_Stop"), &owner, [&](UINT, WPARAM, LPARAM) -> LRESULT {
        ++handled;
        return 1;
    });
    std::stop_source stop;
    std::atomic<bool> done{false};
    std::atomic<LRESULT> result{-1};
    std::thread worker([&] {
        result = SendMessage(w.handle(), WM_USER, 0, 0, stop.get_token());
        done = true;
    });
    // This thread handles no event meanwhile, so the send waits until the stop releases it.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(done);
    stop.request_stop();
    EXPECT_TRUE(waitWithoutEvents(done, std::chrono::seconds(5)));
    worker.join();
    EXPECT_EQ(result.load(), 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(handled.load(), 0);
    EXPECT_EQ(SendMessage(w.handle(), WM_USER, 0, 0, stop.get_token()), 0) << "a stopped sender sends nothing";
    EXPECT_EQ(SendMessage(w.handle(), WM_USER), 1);
}

TEST(WindowRegistry, PostIsQueuedAndAThrowingHandlerStaysInside)
{
    QObject owner;
    int seen = 0;
    TWindowHandle w(QStringLiteral("Tfrm_Post"), &owner, [&](UINT msg, WPARAM, LPARAM) -> LRESULT {
        if (msg == WM_USER + 1)
            throw std::runtime_error("handler failed");
        ++seen;
        return 1;
    });
    EXPECT_TRUE(PostMessage(w.handle(), WM_USER));
    EXPECT_EQ(seen, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return seen == 1; }, 2000));
    EXPECT_EQ(SendMessage(w.handle(), WM_USER + 1), 0);
}

TEST(WindowClass, GlobalClassIsFoundFromAnyInstanceLocalOnlyFromItsOwn)
{
    int table = 0;
    auto* own = reinterpret_cast<HINSTANCE>(0x1000);
    auto* other = reinterpret_cast<HINSTANCE>(0x2000);
    WNDCLASSA global{CS_GLOBALCLASS, &table, own, QStringLiteral("test.global")};
    WNDCLASSA local{0, &table, own, QStringLiteral("test.local")};
    ASSERT_TRUE(RegisterClass(global));
    ASSERT_TRUE(RegisterClass(local));
    EXPECT_FALSE(RegisterClass(global)) << "a class is registered once";

    WNDCLASSA found;
    ASSERT_TRUE(GetClassInfo(other, QStringLiteral("test.global"), &found));
    EXPECT_EQ(found.lpfnWndProc, &table);
    EXPECT_FALSE(GetClassInfo(other, QStringLiteral("test.local"), &found));
    EXPECT_TRUE(GetClassInfo(own, QStringLiteral("test.local"), &found));

    EXPECT_TRUE(UnregisterClass(QStringLiteral("test.global"), own));
    EXPECT_FALSE(GetClassInfo(other, QStringLiteral("test.global"), &found));
    EXPECT_TRUE(UnregisterClass(QStringLiteral("test.local"), own));
}

TEST(SysString, KeepsLengthEmbeddedZerosAndNull)
{
    const QString text = QStringView(u"a\0b中", 4).toString();
    BSTR s = toBSTR(text);
    EXPECT_EQ(SysStringLen(s), 4u);
    EXPECT_EQ(fromBSTR(s), text);
    EXPECT_EQ(s[4], u'\0');
    SysFreeString(s);
    EXPECT_EQ(SysStringLen(nullptr), 0u);
    EXPECT_TRUE(fromBSTR(nullptr).isEmpty());
    SysFreeString(nullptr);
}
