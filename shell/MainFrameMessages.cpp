#include "shell/MainFrameMessages.h"

#include "shell/Exception.h"
#include "shell/HostAccess.h"
#include "shell/TraceLog.h"

#include "platform/Gbk.h"
#include "platform/Library.h"
#include "platform/Messages.h"
#include "platform/TApplication.h"

#include "shell/intf/TessalibIntf.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstring>

HWND HostMainWindow()
{
    if (HWND h = GetMainFrameHandle())
        return h;
    return platform::FindWindow(QStringLiteral("Tfrm_MainFrame"));
}

void SendMainFrameMessage(UINT Msg)
{
    if (HWND h = HostMainWindow())
        platform::SendMessage(h, Msg, 0, 0);
}

LRESULT SendMainFrameMessage(UINT Msg, WPARAM WParam, LPARAM LParam)
{
    HWND h = HostMainWindow();
    return h ? platform::SendMessage(h, Msg, WParam, LParam) : -1;
}

std::optional<LRESULT> RunInMainThread(TMainThreadProc Proc, LPARAM Arg)
{
    HWND h = HostMainWindow();
    if (!h || !Proc)
        return std::nullopt;
    return platform::SendMessage(h, platform::WM_RUNINMAINTHREAD, reinterpret_cast<WPARAM>(Proc), Arg);
}

namespace {

struct TRoutineCall
{
    const std::function<void()>* routine;
    bool finished = false;
};

LRESULT QV_STDCALL runRoutine(LPARAM arg)
{
    auto* call = reinterpret_cast<TRoutineCall*>(arg);
    (*call->routine)();
    call->finished = true;
    return 0;
}

bool insideFolder(const QString& file, const QString& folder)
{
    if (folder.isEmpty())
        return false;
    const QString dir = QFileInfo(folder).canonicalFilePath();
    const QString path = QFileInfo(file).canonicalFilePath();
    return !dir.isEmpty() && !path.isEmpty() && path.startsWith(dir + QLatin1Char('/'));
}

} // namespace

bool RunInMainThread(const std::function<void()>& Routine)
{
    // A routine that raises does not finish; the host's handler keeps the exception.
    TRoutineCall call{&Routine};
    return RunInMainThread(&runRoutine, reinterpret_cast<LPARAM>(&call)).has_value() && call.finished;
}

void SendMainFrameCopyData(quintptr Code, const QString& Text)
{
    HWND h = HostMainWindow();
    if (!h)
        return;
    const QByteArray ansi = gbk::fromUnicode(Text); // keeps its terminating zero
    platform::COPYDATASTRUCT data;
    data.dwData = Code;
    data.cbData = static_cast<quint32>(ansi.size() + 1);
    data.lpData = ansi.constData();
    platform::SendMessage(h, platform::WM_COPYDATA, platform::Application()->Handle(), reinterpret_cast<LPARAM>(&data));
}

void NotifyHostState(int Code)
{
    HWND h = GetAppEnvironment()->GetMainWindow();
    if (h)
        platform::PostMessage(h, platform::WM_HOSTSTATE, 0, Code);
}

void ShowResultObject(const QString& Title, const std::shared_ptr<IErrorInfo>& Info, const QString& Button)
{
    if (!Info)
        return;
    const QString message = Info->GetMessage();
    if (message.isEmpty())
        return;
    auto ui = GetUIService();
    if (Info->GetKind() != 2) {
        ui->ShowMessage(message, 0);
        return;
    }
    if (auto viewer = ui->GetFileViewer())
        viewer->ShowResult(message, Button, Title);
    // Only the host's own result files go; a name pointing elsewhere is shown, never deleted.
    QString workDir;
    QString tempDir;
    try {
        workDir = GetAppEnvironment()->GetWorkDir();
        tempDir = GetCommonFunctions()->GetTempSubDir();
    } catch (const std::exception& e) {
        LogError(QStringLiteral("[ShowResultObject]") + ExceptionMessage(e));
    }
    if (insideFolder(message, workDir) || insideFolder(message, tempDir))
        QFile::remove(message);
    else
        LogError(QStringLiteral("[ShowResultObject]结果文件不在主程序目录中，未删除：") + message);
}

QString SelectPromptLine(const QString& List)
{
    const QString prompt = QStringLiteral("－请选择－");
    if (List.trimmed().isEmpty())
        return prompt;
    return prompt + QStringLiteral("\r\n") + List;
}

QString GetModulePath()
{
    return platform::ModuleFileName(reinterpret_cast<const void*>(&GetModulePath));
}

// The host's records are read by offset, as the framework library lays them out.
namespace {
constexpr int SUBAPP_CODE_OFFSET = 507;   // short text: a length byte, then up to 255 bytes
constexpr int SUBAPP_VALUE_OFFSET = 2056; // 32-bit integer
} // namespace

QString GetModuleSubAppCode()
{
    if (const auto* record = static_cast<const unsigned char*>(GetSubAppMoudleByPath(GetModulePath()))) {
        const unsigned char* text = record + SUBAPP_CODE_OFFSET;
        const QString code = gbk::toUnicode(QByteArrayView(reinterpret_cast<const char*>(text + 1), text[0]));
        if (!code.isEmpty())
            return code;
    }
    return GetCurSubAppCode();
}

QString GetModuleSubAppPath()
{
    const QString code = GetModuleSubAppCode();
    return code.isEmpty() ? QString() : GetSubAppPath(code);
}

const void* GetModuleSubAppInfo()
{
    const QString code = GetModuleSubAppCode();
    return code.isEmpty() ? nullptr : GetpSubAppInfo(code);
}

int GetModuleSubAppValue()
{
    const auto* record = static_cast<const char*>(GetModuleSubAppInfo());
    if (!record)
        return 0;
    qint32 value = 0;
    std::memcpy(&value, record + SUBAPP_VALUE_OFFSET, sizeof value);
    return value;
}
