#include "platform/Messages.h"
#include "platform/SysString.h"
#include "platform/TWindowHandle.h"
#include "platform/WindowClass.h"

#include <QTest>

#include <stdexcept>
#include <QThread>
#include <QWidget>

#include <gtest/gtest.h>

#include <atomic>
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
