#include "company/startup/StartupExports.h"

#include "company/startup/TModuleForms.h"

#include "company/core/TCompanyMgr.h"

#include "platform/Gbk.h"
#include "platform/Process.h"
#include "shell/Exception.h"
#include "shell/HostAccess.h"
#include "shell/MainFrameMessages.h"
#include "shell/ParamStrings.h"
#include "shell/TraceLog.h"
#include "shell/intf/TessalibIntf.h"

#include <QFileInfo>
#include <QProcess>

#include <cstring>

namespace {

// The caller's text as it stands; empty without a buffer.
QByteArray callerText(char** Params)
{
    return Params && *Params ? QByteArray(*Params) : QByteArray();
}

// Writes Text into the caller's buffer when it fits in Capacity bytes before the terminating zero.
void writeBack(char** Params, const QString& Text, qsizetype Capacity, const char* Where)
{
    if (!Params || !*Params)
        return;
    const QByteArray bytes = gbk::fromUnicode(Text);
    if (bytes.size() > Capacity) {
        LogError(QStringLiteral("[%1]更新后的参数超出调用方缓冲区，未写回").arg(QLatin1String(Where)));
        return;
    }
    std::memcpy(*Params, bytes.constData(), static_cast<size_t>(bytes.size()));
    (*Params)[bytes.size()] = '\0';
}

void logLevel(const QString& text)
{
    LogLevel(gbk::fromUnicode(text).constData());
}

// The flow of steps 4 to 8; the success flag.
bool runStartup(const QString& text)
{
    const QString executeType = GetCommonFunctions()->GetParamValue(text, QStringLiteral("ExecuteType"));
    const bool special = GetSysConfig()->IsSpecialMode();
    const bool newStyle = GetAppEnvironment()->IsNewStyle();
    if ((special || newStyle) && executeType != QLatin1String("1")) {
        logLevel(QStringLiteral("未获取标志位，取消ShowInitSubApp_CM业务逻辑的执行。"));
        return true;
    }
    if (RunShiftTool())
        return true;
    const auto companies = GetKPRXCompanyManager();
    if (!companies) {
        TCompanyMgr* manager = CompanyManager();
        return manager && manager->LogIn();
    }
    TModuleForms::Instance().RegisterViews(*companies, GetSHCAManager().get());
    // The company manager hands the host its certificate and identity checks, which the host's
    // flow runs before it enters a company; without it (it logged why) the host passes them over.
    CompanyManager();
    const auto ui = GetUIService();
    if (companies->Execute(ui->GetMessageService()))
        return true;
    ui->ShowMessage(LastErrorText(*companies), 0);
    return special && newStyle;
}

} // namespace

void QV_STDCALL ShowInitSubApp_CM(quintptr Reserved1, quintptr Reserved2, char** Params)
{
    Q_UNUSED(Reserved1)
    Q_UNUSED(Reserved2)
    try {
        TTraceScope trace("ShowInitSubApp_CM");
        // The room the caller left is its text's length at the call, plus the result items.
        const qsizetype capacity = callerText(Params).size() + ShowInitSubApp_CM_ResultRoom;
        bool success = false;
        try {
            SplashStatus(QStringLiteral("正在初始化，请稍后..."));
            const QString text = gbk::toUnicode(callerText(Params));
            // No ticket, token or password reaches the trace.
            logLevel(QStringLiteral("ShowInitSubApp_CM 参数：") + MaskSecretParams(text));
            success = runStartup(text);
        } catch (const std::exception& e) {
            LogError(QStringLiteral("[ShowInitSubApp_CM]") + ExceptionMessage(e));
        }
        try {
            QString text = gbk::toUnicode(callerText(Params));
            text = SetParamValue(text, QStringLiteral("ExecuteRet"),
                                 success ? QStringLiteral("True") : QStringLiteral("False"));
            if (!success)
                text = SetParamValue(text, QStringLiteral("returncode"), QStringLiteral("1"));
            writeBack(Params, text, capacity, "ShowInitSubApp_CM");
            CloseSplash();
        } catch (const std::exception& e) {
            LogError(QStringLiteral("[ShowInitSubApp_CM]") + ExceptionMessage(e));
        }
    } catch (...) {
        LogError(QStringLiteral("[ShowInitSubApp_CM]"));
    }
}

void QV_STDCALL ShowCompMgr_TL(quintptr Reserved1, quintptr Reserved2, char** Params)
{
    Q_UNUSED(Reserved1)
    Q_UNUSED(Reserved2)
    try {
        TTraceScope trace("ShowCompMgr_TL");
        const QByteArray original = callerText(Params);
        const auto manager = GetKPRXManager();
        if (!manager)
            return; // its getter has said why
        const QString text = SetParamValue(gbk::toUnicode(original), QStringLiteral("ChannelCanVisible"),
                                           manager->IsChannelVisible() ? QStringLiteral("1") : QStringLiteral("0"));
        writeBack(Params, text, original.size() + ShowCompMgr_TL_ResultRoom, "ShowCompMgr_TL");
    } catch (const std::exception& e) {
        LogError(QStringLiteral("[ShowCompMgr_TL]") + ExceptionMessage(e));
    } catch (...) {
        LogError(QStringLiteral("[ShowCompMgr_TL]"));
    }
}

bool RunShiftTool()
{
    const auto environment = GetAppEnvironment();
    const auto common = GetCommonFunctions();
    const QString ini = environment->GetConfigDir() + QStringLiteral("KvShift.ini");
    const QString cfg = environment->GetAppDir() + QStringLiteral("KvShiftUpdate/ShiftTool.cfg");
    if (!QFileInfo::exists(ini))
        return false;
    logLevel(QStringLiteral("启动2.1升级切换工具"));
    const QString exe = environment->GetAppDir() + QStringLiteral("KvShiftUpdate.exe");
    if (!QFileInfo::exists(exe))
        return false;
    const QString app = common->ReadIniString(ini, QStringLiteral("Run"), QStringLiteral("app"),
                                              QStringLiteral("kvshift_dir=KvShiftUpdate"));
    const QString done =
        common->ReadIniString(cfg, QStringLiteral("Record"), QStringLiteral("ShiftFinishKPRX"), QStringLiteral("0"));
    if (done != QLatin1String("0"))
        return false;
    // The setting is split into arguments as a command line would be, but no shell reads it.
    QString error;
    if (!platform::StartProgram(exe, QProcess::splitCommand(app), &error)) {
        LogError(QStringLiteral("[RunShiftTool]升级切换工具未能启动：") + error);
        return false;
    }
    return true;
}

void QV_STDCALL SubAppModeCallback(quint32 Arg)
{
    Q_UNUSED(Arg)
    try {
        const auto platformManager = GetPlatformManager();
        int code = 2;
        if (platformManager->IsNormalStart() && GetSysConfig()->IsMultiCompanyManage()
            && GetGlobalAccess()->GetCallMode() != QLatin1String("1")
            && platformManager->GetLoginChannel() == QLatin1String("93"))
            code = 4;
        NotifyHostState(code);
    } catch (const std::exception& e) {
        LogError(QStringLiteral("[SubAppModeCallback]") + ExceptionMessage(e));
    } catch (...) {
        LogError(QStringLiteral("[SubAppModeCallback]"));
    }
}
