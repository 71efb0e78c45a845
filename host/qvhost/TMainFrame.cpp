#include "host/qvhost/TMainFrame.h"

#include "host/services/TDebugger.h"
#include "host/services/THostServices.h"

#include "platform/Gbk.h"
#include "platform/Messages.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>

#include <exception>

namespace {
using TMainThreadProc = LRESULT (*)(LPARAM);
}

TMainFrame::TMainFrame(QWidget* parent)
    : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("个人所得税扣缴客户端"));
    resize(960, 640);
    status = new QLabel(this);
    statusBar()->addWidget(status, 1);
    QMenu* company = menuBar()->addMenu(QStringLiteral("企业(&C)"));
    companyViewAction = company->addAction(QStringLiteral("企业管理(&M)..."));
    companyViewAction->setEnabled(false);
    connect(companyViewAction, &QAction::triggered, this, [this] {
        if (companyViewEntry)
            runEntry(QStringLiteral("企业管理"), companyViewEntry);
    });
    officerAction = company->addAction(QStringLiteral("办税人员信息(&O)..."));
    officerAction->setEnabled(false);
    connect(officerAction, &QAction::triggered, this, [this] {
        const bool confirmed = officerEntry && officerEntry();
        showStatus(confirmed ? QStringLiteral("办税人员信息已保存") : QStringLiteral("办税人员信息未保存"));
        Q_EMIT officerDataCollected(confirmed);
    });
    departmentAction = company->addAction(QStringLiteral("分部门申报设置(&B)..."));
    departmentAction->setEnabled(false);
    connect(departmentAction, &QAction::triggered, this, [this] {
        if (!departmentEntry)
            return;
        runEntry(QStringLiteral("分部门申报设置"), departmentEntry);
        showStatus(QStringLiteral("分部门申报设置已关闭"));
    });
    company->addSeparator();
    company->addAction(QStringLiteral("退出(&X)"), this, &QWidget::close);
    windowHandle = std::make_unique<platform::TWindowHandle>(
        QStringLiteral("Tfrm_MainFrame"), this,
        [this](UINT msg, WPARAM wParam, LPARAM lParam) { return WndProc(msg, wParam, lParam); }, windowTitle());
}

TMainFrame::~TMainFrame() = default;

void TMainFrame::SetOfficerDataEntry(std::function<bool()> entry)
{
    officerEntry = std::move(entry);
    officerAction->setEnabled(static_cast<bool>(officerEntry));
}

void TMainFrame::SetCompanyViewEntry(std::function<void()> entry)
{
    companyViewEntry = std::move(entry);
    companyViewAction->setEnabled(static_cast<bool>(companyViewEntry));
}

void TMainFrame::SetDepartmentSettingEntry(std::function<void()> entry)
{
    departmentEntry = std::move(entry);
    departmentAction->setEnabled(static_cast<bool>(departmentEntry));
}

HWND TMainFrame::handle() const
{
    return windowHandle->handle();
}

void TMainFrame::runEntry(const QString& name, std::function<void()> entry)
{
    // A copy: the entry may be replaced while its dialog runs.
    const QString outer = runningEntry;
    runningEntry = name;
    entry();
    runningEntry = outer;
}

QString TMainFrame::copyDataStatus(quintptr code, const QString& text) const
{
    // The module sends 1316 as it opens a dialog of the menu entry that is running.
    if (code == 1316)
        return runningEntry.isEmpty() ? QStringLiteral("模块打开了一个窗口")
                                      : QStringLiteral("已打开%1").arg(runningEntry);
    return text.isEmpty() ? QStringLiteral("收到模块的消息（代码 %1）").arg(code)
                          : QStringLiteral("收到模块的消息（代码 %1）：%2").arg(code).arg(text);
}

void TMainFrame::showStatus(const QString& text)
{
    status->setText(text);
}

QString TMainFrame::statusText() const
{
    return status->text();
}

void TMainFrame::log(const QString& text)
{
    if (auto debugger = THostServices::instance().Debugger())
        debugger->WriteHostLine(text);
}

LRESULT TMainFrame::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case platform::WM_RUNINMAINTHREAD: {
        auto proc = reinterpret_cast<TMainThreadProc>(wParam);
        if (!proc)
            return 0;
        try {
            return proc(lParam);
        } catch (const std::exception& e) {
            log(QStringLiteral("routine of message 1366 failed: ") + QString::fromUtf8(e.what()));
        } catch (...) {
            log(QStringLiteral("routine of message 1366 failed"));
        }
        return 0;
    }
    case platform::WM_COPYDATA: {
        const auto* data = reinterpret_cast<const platform::COPYDATASTRUCT*>(lParam);
        if (!data)
            return 0;
        TCopyData received;
        received.code = data->dwData;
        received.sender = wParam;
        if (data->lpData && data->cbData > 0)
            received.bytes = QByteArray(static_cast<const char*>(data->lpData), data->cbData);
        copyData.append(received);
        // The text ends at its terminating zero.
        const QString text = gbk::toUnicode(
            QByteArrayView(received.bytes.constData(), qstrnlen(received.bytes.constData(), received.bytes.size())));
        showStatus(copyDataStatus(received.code, text));
        log(QStringLiteral("copy-data %1: %2").arg(received.code).arg(text));
        return 1;
    }
    case platform::WM_HOSTHELP:
        ++helpCount;
        showStatus(QStringLiteral("帮助"));
        log(QStringLiteral("help requested"));
        return 0;
    case platform::WM_HOSTSTATE:
        states.append(static_cast<int>(lParam));
        log(QStringLiteral("start-up state %1").arg(lParam));
        return 0;
    default:
        return 0;
    }
}
