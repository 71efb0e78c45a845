#pragma once

#include "shell/intf/IInterface.h"

#include <atomic>

// The host's trace and error log.
class IDebugger : public virtual IInterface
{
public:
    using Parent = IInterface;
    static constexpr TGUID IID = makeGuid("{58D16229-D65F-4693-BEA3-29BD8E9ECAD9}");
    // 39 own operations

    virtual bool IsEnabled() = 0;                                                   // slot 3
    // Zero only while no trace line would be written: no debugger of the host is enabled, nor
    // would the one it makes next be. A traced routine reads it in place of asking IsEnabled;
    // null when the host keeps none. It is the service library's, not this debugger's: its address
    // stays valid while the library is loaded, whatever debugger the host has by then.
    virtual const std::atomic<qint32>* TraceSwitch() = 0;                           // slot 4
    virtual void EnterProc(const QString& Name, const QString& Info) = 0;           // slot 21
    virtual void LeaveProc(const QString& Name, const QString& Info) = 0;           // slot 22
    // Zero-terminated ANSI (GBK) texts, passed through as the caller gives them.
    virtual void LogLevel(const char* Msg, const char* Data, qint32 Level) = 0;     // slot 25
    virtual void LogErrorA(const char* Msg, const char* Data, qint32 Code) = 0;     // slot 36
    virtual void LogError(const QString& Msg, const QString& Data, qint32 Code) = 0; // slot 40
};
