#include "shell/MainFrameMessages.h"

#include "host/qvhost/TMainFrame.h"
#include "shell/HostAccess.h"

#include "host/services/TErrorInfo.h"
#include "host/services/TGlobalAccess.h"
#include "host/services/THostServices.h"
#include "host/services/config/TAppEnvironment.h"
#include "host/services/files/TCommonFunctions.h"
#include "host/services/ui/TFileViewer.h"
#include "host/services/ui/TUIService.h"
#include "tests/common/TestHost.h"

#include "platform/Messages.h"
#include "platform/TApplication.h"
#include "shell/intf/TessalibIntf.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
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
    EXPECT_EQ(frame.statusText(), QStringLiteral("收到模块的消息（代码 7）：部门设置"));
}

// The status bar says in words what the module's copy-data meant, never a bare code.
TEST(MainFrameMessages, CopyDataOfAMenuEntryIsShownInWords)
{
    tessalib::SetMainFrameHandle(0);
    TMainFrame frame;
    QString duringView;
    frame.SetCompanyViewEntry([&] {
        SendMainFrameCopyData(1316, QString());
        duringView = frame.statusText();
    });
    QString duringDepartment;
    frame.SetDepartmentSettingEntry([&] {
        SendMainFrameCopyData(1316, QString());
        duringDepartment = frame.statusText();
    });
    const auto actions = frame.findChildren<QAction*>();
    auto trigger = [&](const QString& text) {
        for (QAction* a : actions) {
            if (a->text().startsWith(text))
                return a->trigger(), true;
        }
        return false;
    };
    ASSERT_TRUE(trigger(QStringLiteral("企业管理")));
    EXPECT_EQ(duringView, QStringLiteral("已打开企业管理"));
    ASSERT_TRUE(trigger(QStringLiteral("分部门申报设置")));
    EXPECT_EQ(duringDepartment, QStringLiteral("已打开分部门申报设置"));
    EXPECT_EQ(frame.statusText(), QStringLiteral("分部门申报设置已关闭"));
    SendMainFrameCopyData(1316, QString());
    EXPECT_EQ(frame.statusText(), QStringLiteral("模块打开了一个窗口"));
    SendMainFrameCopyData(9, QString());
    EXPECT_EQ(frame.statusText(), QStringLiteral("收到模块的消息（代码 9）"));
    EXPECT_FALSE(frame.statusText().contains(QLatin1Char('[')));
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

namespace {

struct HostWithUi
{
    HostWithUi()
    {
        ClearHostInterfaceCache();
        access = THostServices::instance().GlobalAccess();
    }
    testsupport::TestHost host;
    std::shared_ptr<TGlobalAccess> access;
};

QString writeFile(const QString& folder, const QString& name, const QByteArray& content)
{
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(content);
    return path;
}

} // namespace

TEST(MainFrameMessages, HostStateIsPostedToTheEnvironmentWindow)
{
    HostWithUi h;
    TMainFrame frame;
    h.access->AppEnvironment()->SetMainWindow(frame.handle());
    NotifyHostState(2);
    NotifyHostState(4);
    EXPECT_TRUE(frame.statesReceived().isEmpty()) << "posted, not sent";
    EXPECT_TRUE(QTest::qWaitFor([&] { return frame.statesReceived().size() == 2; }, 2000));
    EXPECT_EQ(frame.statesReceived(), (QList<int>{2, 4}));

    h.access->AppEnvironment()->SetMainWindow(0);
    NotifyHostState(2);
    QTest::qWait(20);
    EXPECT_EQ(frame.statesReceived().size(), 2);
}

TEST(MainFrameMessages, ResultObjectShowsTextOrTheHostsResultFile)
{
    HostWithUi h;
    auto ui = h.access->UIService();
    auto info = std::make_shared<TErrorInfo>(0, -1, QStringLiteral("企业信息获取失败"));
    ShowResultObject(QStringLiteral("获取企业信息"), info, QStringLiteral("关闭"));
    EXPECT_EQ(ui->MessageTexts(), QStringList{QStringLiteral("企业信息获取失败")});

    // Kind 2: the file is shown, then deleted because it is the host's own.
    const QString workFile = writeFile(h.access->AppEnvironment()->GetWorkDir(), QStringLiteral("result.txt"), "结果");
    const QString tempFile = writeFile(h.access->CommonFunctions()->GetTempSubDir(), QStringLiteral("r2.txt"), "x");
    for (const QString& file : {workFile, tempFile}) {
        ShowResultObject(QStringLiteral("验证失败"), std::make_shared<TErrorInfo>(2, -1, file), QStringLiteral("关闭"));
        EXPECT_FALSE(QFile::exists(file)) << file.toStdString();
    }
    const auto calls = ui->FileViewer()->Calls();
    ASSERT_EQ(calls.size(), 2);
    EXPECT_EQ(calls[0].fileName, workFile);
    EXPECT_EQ(calls[0].title, QStringLiteral("验证失败"));
    EXPECT_EQ(calls[0].button, QStringLiteral("关闭"));
    EXPECT_EQ(calls[0].content, QStringLiteral("结果"));
    EXPECT_EQ(ui->MessageTexts().size(), 1) << "a result file is not also shown as text";
}

TEST(MainFrameMessages, ResultFileOutsideTheHostsFoldersIsShownButKept)
{
    HostWithUi h;
    QTemporaryDir elsewhere;
    const QString outside = writeFile(elsewhere.path(), QStringLiteral("keep.txt"), "mine");
    // A name that only looks inside: it climbs out of the work folder to the file outside.
    const QString climbing = h.access->AppEnvironment()->GetWorkDir() + QStringLiteral("../")
        + QDir(h.host.dataFolder()).relativeFilePath(outside);
    // Folders beside the host's whose names merely begin with theirs ("Work-other" beside "Work").
    auto besideOf = [](const QString& folder) {
        return writeFile(QDir::cleanPath(folder) + QStringLiteral("-other"), QStringLiteral("keep.txt"), "mine");
    };
    const QString besideWork = besideOf(h.access->AppEnvironment()->GetWorkDir());
    const QString besideTemp = besideOf(h.access->CommonFunctions()->GetTempSubDir());
    const QString kept[] = {outside, climbing, besideWork, besideTemp};
    for (const QString& file : kept) {
        ShowResultObject(QStringLiteral("切换企业"), std::make_shared<TErrorInfo>(2, 0, file), QStringLiteral("关闭"));
        EXPECT_TRUE(QFile::exists(file)) << file.toStdString();
    }
    EXPECT_EQ(h.access->UIService()->FileViewer()->Calls().size(), 4);

    // An empty message shows nothing and deletes nothing.
    ShowResultObject(QStringLiteral("初始化失败"), std::make_shared<TErrorInfo>(2, 0, QString()), QStringLiteral("关闭"));
    ShowResultObject(QStringLiteral("初始化失败"), std::make_shared<TErrorInfo>(0, 0, QString()), QStringLiteral("关闭"));
    EXPECT_EQ(h.access->UIService()->FileViewer()->Calls().size(), 4);
    EXPECT_TRUE(h.access->UIService()->MessageTexts().isEmpty());
}

TEST(MainFrameMessages, GlobalAccessOfTheHostIsCachedAndItsSubServicesAskedAnew)
{
    HostWithUi h;
    auto first = GetGlobalAccess();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GetGlobalAccess(), first);
    EXPECT_NE(GetAppEnvironment(), nullptr);
    EXPECT_NE(GetUIService(), nullptr);
    EXPECT_NE(GetCommonFunctions(), nullptr);
    EXPECT_NE(GetUserConfig(), nullptr);
    EXPECT_EQ(GetCurrentCompany(), nullptr) << "no company entered yet";
}

TEST(MainFrameMessages, SubApplicationOfTheModuleFileElseTheHostsCurrentOne)
{
    // The framework library keeps its records for the whole process: at the end no record names
    // this file any more, and no code is current, as before the test.
    struct TRecordsBack
    {
        ~TRecordsBack()
        {
            tessalib::AddSubApp(QStringLiteral("个税01"), QStringLiteral("/opt/host/gs"),
                                QStringLiteral("/elsewhere/gs.so"), 2056);
            tessalib::SetCurSubAppCode(QString());
        }
    } back;
    tessalib::SetCurSubAppCode(QStringLiteral("KJ02"));
    ASSERT_TRUE(tessalib::AddSubApp(QStringLiteral("KJ02"), QStringLiteral("/opt/host/kj02"), QStringLiteral("/elsewhere/lib.so"), 5));
    EXPECT_EQ(GetModuleSubAppCode(), QStringLiteral("KJ02")) << "no record for this file: the current code";
    EXPECT_EQ(GetModuleSubAppValue(), 5);

    ASSERT_TRUE(tessalib::AddSubApp(QStringLiteral("个税01"), QStringLiteral("/opt/host/gs"), GetModulePath(), 2056));
    EXPECT_EQ(GetModuleSubAppCode(), QStringLiteral("个税01"));
    EXPECT_TRUE(GetModuleSubAppPath().startsWith(QStringLiteral("/opt/host/gs")));
    EXPECT_NE(GetModuleSubAppInfo(), nullptr);
    EXPECT_EQ(GetModuleSubAppValue(), 2056);

    tessalib::SetCurSubAppCode(QString());
    EXPECT_EQ(GetModuleSubAppCode(), QStringLiteral("个税01"));
}

TEST(MainFrameMessages, HostMenuOffersTheOfficerDataEntryOnlyWhenTheModuleHasIt)
{
    TMainFrame frame;
    QAction* action = nullptr;
    for (QAction* a : frame.findChildren<QAction*>()) {
        if (a->text().startsWith(QStringLiteral("办税人员信息")))
            action = a;
    }
    ASSERT_NE(action, nullptr);
    EXPECT_FALSE(action->isEnabled());
    int calls = 0;
    frame.SetOfficerDataEntry([&] {
        ++calls;
        return true;
    });
    ASSERT_TRUE(action->isEnabled());
    action->trigger();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(frame.statusText(), QStringLiteral("办税人员信息已保存"));
}
