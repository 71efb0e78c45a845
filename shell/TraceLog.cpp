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
    auto d = factory ? factory->GetDebugger() : nullptr;
    if (d && !HostTraceSwitch())
        KeepHostTraceSwitch(d->TraceSwitch());
    return d;
}

// The cheap test in front of every gated call: with tracing off one load of the host's switch and
// no call into the host. Until the switch is known (or when the host has none) the debugger is
// asked, as it is whenever the switch is on.
bool mayTrace()
{
    if (const auto* tracing = HostTraceSwitch())
        return tracing->load(std::memory_order_relaxed) != 0;
    return IsServiceLibraryLinked();
}

std::shared_ptr<IDebugger> enabledDebugger()
{
    if (!mayTrace())
        return nullptr;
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
