#include "MainFrameMessages.h"

#include "TMainFrame.h"
#include "TestHost.h"

#include "Messages.h"
#include "TApplication.h"
#include "Tessalib.h"

#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

namespace {

Qt::HANDLE gRoutineThread = nullptr;

LRESULT QV_STDCALL addFortyOne(LPARAM arg)
{
    gRoutineThread = QThread::currentThreadId();
    return 41 + arg;
}

// Runs f on a worker thread while this (GUI) thread keeps handling messages.
template <class F>
void onWorker(F f)
{
    std::atomic<bool> done{false};
    std::thread worker([&] {
        f();
        done = true;
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return done.load(); }, 5000));
    worker.join();
}

} // namespace

TEST(MainFrameMessages, RoutineFromWorkerRunsInGuiThreadAndHandsBackItsResult)
{
    tessalib::SetMainFrameHandle(0);
    TMainFrame frame; // found by its window class
    ASSERT_EQ(HostMainWindow(), frame.handle());
    std::optional<LRESULT> result;
    bool lambdaRan = false;
    bool lambdaFinished = false;
    bool throwingFinished = true;
    onWorker([&] {
        result = RunInMainThread(&addFortyOne, 1);
        lambdaFinished = RunInMainThread([&] { lambdaRan = QThread::currentThread() == frame.thread(); });
        throwingFinished = RunInMainThread([] { throw std::runtime_error("routine failed"); });
    });
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, 42);
    EXPECT_EQ(gRoutineThread, QThread::currentThreadId());
    EXPECT_TRUE(lambdaFinished);
    EXPECT_TRUE(lambdaRan);
    EXPECT_FALSE(throwingFinished);
}

TEST(MainFrameMessages, WithoutMainWindowNothingRunsAndTheCallerCanTell)
{
    tessalib::SetMainFrameHandle(0);
    ASSERT_EQ(HostMainWindow(), HWND(0));
    gRoutineThread = nullptr;
    EXPECT_FALSE(RunInMainThread(&addFortyOne, 1).has_value());
    bool ran = false;
    EXPECT_FALSE(RunInMainThread([&] { ran = true; }));
    EXPECT_FALSE(ran);
    EXPECT_EQ(gRoutineThread, nullptr);
    EXPECT_EQ(SendMainFrameMessage(platform::WM_USER, 1, 2), -1);
    SendMainFrameCopyData(1316, QStringLiteral("x"));
}

TEST(MainFrameMessages, FrameworkLibraryHandleWinsOverTheClassLookup)
{
    TMainFrame byClass;
    TMainFrame byLibrary;
    tessalib::SetMainFrameHandle(byLibrary.handle());
    EXPECT_EQ(HostMainWindow(), byLibrary.handle());
    SendMainFrameMessage(platform::WM_HOSTHELP);
    EXPECT_EQ(byLibrary.helpRequests(), 1);
    EXPECT_EQ(byClass.helpRequests(), 0);
    tessalib::SetMainFrameHandle(0);
}

TEST(MainFrameMessages, CopyDataCarriesTheAnsiTextWithItsZero)
{
    tessalib::SetMainFrameHandle(0);
    TMainFrame frame;
    platform::Application()->SetHandle(0x5150);
    SendMainFrameCopyData(1316, QString());
    SendMainFrameCopyData(7, QStringLiteral("部门设置"));
    ASSERT_EQ(frame.copyDataReceived().size(), 2);
    const auto& empty = frame.copyDataReceived()[0];
    EXPECT_EQ(empty.code, 1316u);
    EXPECT_EQ(empty.bytes, QByteArray(1, '\0'));
    EXPECT_EQ(empty.sender, HWND(0x5150));
    const auto& text = frame.copyDataReceived()[1];
    EXPECT_EQ(text.bytes, QByteArray("\xb2\xbf\xc3\xc5\xc9\xe8\xd6\xc3", 9));
    EXPECT_EQ(frame.statusText(), QStringLiteral("[7] 部门设置"));
}

TEST(MainFrameMessages, SelectPromptLineLeadsAList)
{
    EXPECT_EQ(SelectPromptLine(QString()), QStringLiteral("－请选择－"));
    EXPECT_EQ(SelectPromptLine(QStringLiteral("  \r\n ")), QStringLiteral("－请选择－"));
    EXPECT_EQ(SelectPromptLine(QStringLiteral("甲\r\n乙")), QStringLiteral("－请选择－\r\n甲\r\n乙"));
}

TEST(MainFrameMessages, ModulePathIsTheFileHoldingTheModuleCode)
{
    EXPECT_TRUE(GetModulePath().endsWith(QStringLiteral("qvshelltests"))) << GetModulePath().toStdString();
}
