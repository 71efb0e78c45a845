#include "ui/hints/TPostionCheckThread.h"

#include "platform/Messages.h"
#include "platform/TWindowHandle.h"

#include <QElapsedTimer>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A bubble and a control window; the bubble records the WM_BUBBLEMOVE it is sent.
struct Windows
{
    QObject bubbleObject;
    QObject controlObject;
    std::vector<WPARAM> moves;
    platform::TWindowHandle bubble{QStringLiteral("TestBubble"), &bubbleObject, [this](UINT msg, WPARAM w, LPARAM) {
                                       if (msg == platform::WM_BUBBLEMOVE)
                                           moves.push_back(w);
                                       return LRESULT(0);
                                   }};
    std::unique_ptr<platform::TWindowHandle> control = std::make_unique<platform::TWindowHandle>(
        QStringLiteral("TestControl"), &controlObject, [](UINT, WPARAM, LPARAM) { return LRESULT(0); });
};

TPostionCheckThread::TControlState state(bool enabled, const QRect& rect)
{
    TPostionCheckThread::TControlState s;
    s.exists = true;
    s.enabled = enabled;
    s.rect = rect;
    return s;
}

} // namespace

TEST(TPostionCheckThread, SendsOnlyWhenTheEnabledControlMoves)
{
    Windows w;
    TPostionCheckThread watcher(w.bubble.handle(), w.control->handle());
    watcher.UpdateControlState(state(true, QRect(10, 10, 100, 24)));
    watcher.start();

    ASSERT_TRUE(QTest::qWaitFor([&] { return w.moves.size() == 1; }, 1000)) << "the first pass always sends";
    EXPECT_EQ(w.moves.front(), w.control->handle());
    QTest::qWait(3 * TPostionCheckThread::PollIntervalMs);
    EXPECT_EQ(w.moves.size(), 1u) << "nothing while the rectangle stays";

    watcher.UpdateControlState(state(false, QRect(40, 10, 100, 24)));
    QTest::qWait(3 * TPostionCheckThread::PollIntervalMs);
    EXPECT_EQ(w.moves.size(), 1u) << "nothing while the control is disabled";

    QElapsedTimer clock;
    clock.start();
    watcher.UpdateControlState(state(true, QRect(40, 10, 100, 24)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.moves.size() == 2; }, 1000));
    EXPECT_LT(clock.elapsed(), 400) << "within about one poll interval";

    w.control.reset();
    EXPECT_TRUE(QTest::qWaitFor([&] { return watcher.isFinished(); }, 1000)) << "ends with the control window";
}

TEST(TPostionCheckThread, TerminateWakesASleepingPass)
{
    Windows w;
    TPostionCheckThread watcher(w.bubble.handle(), w.control->handle());
    watcher.UpdateControlState(state(false, QRect(0, 0, 10, 10)));
    watcher.start();
    QTest::qWait(20);
    QElapsedTimer clock;
    clock.start();
    watcher.Terminate();
    EXPECT_TRUE(watcher.wait(1000));
    EXPECT_LT(clock.elapsed(), TPostionCheckThread::PollIntervalMs);
}
