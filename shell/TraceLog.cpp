#include "shell/TraceLog.h"

#include "shell/ServiceLink.h"

#include "platform/Gbk.h"

#include "shell/intf/f_DebugIntf.h"
#include "shell/intf/f_ServiceIntf.h"

namespace {

std::shared_ptr<IDebugger> debugger()
{
    if (!IsServiceLibraryLinked())
        return nullptr;
    auto factory = GetServiceFactory();
    return factory ? factory->GetDebugger() : nullptr;
}

std::shared_ptr<IDebugger> enabledDebugger()
{
    auto d = debugger();
    return d && d->IsEnabled() ? d : nullptr;
}

QString ansi(const char* text)
{
    return text ? gbk::toUnicode(QByteArrayView(text, qstrlen(text))) : QString();
}

} // namespace

void LogEnter(const char* Where, const char* Data)
{
    if (auto d = enabledDebugger())
        d->EnterProc(ansi(Where), ansi(Data));
}

void LogLeave(const char* Where, const char* Data)
{
    if (auto d = enabledDebugger())
        d->LeaveProc(ansi(Where), ansi(Data));
}

void LogLevel(const char* Msg, const char* Data, int Level)
{
    if (auto d = enabledDebugger())
        d->LogLevel(Msg ? Msg : "", Data ? Data : "", Level);
}

void LogError(const QString& Msg, const QString& Data, int Code)
{
    auto d = debugger();
    if (!d)
        return;
    if (Msg.startsWith(QLatin1Char('['))) {
        d->LogError(Msg, Data, Code);
    } else {
        const QByteArray msg = gbk::fromUnicode(Msg);
        const QByteArray data = gbk::fromUnicode(Data);
        d->LogErrorA(msg.constData(), data.constData(), Code);
    }
}
