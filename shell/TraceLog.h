#pragma once

#include <QString>

// Diagnostics through the host's debug interface. Without the host link every call does nothing.

// Where and Data are ANSI texts (GBK, places are plain ASCII). With tracing off a call reads the
// host's trace switch and nothing more: no debugger lookup, no IsEnabled call, no text converted.
// With it on, the debugger is asked for and its IsEnabled answers, once a call.
void LogEnter(const char* Where, const char* Data = "");
void LogLeave(const char* Where, const char* Data = "");
void LogLevel(const char* Msg, const char* Data = "", int Level = 0);
// Not gated by IsEnabled: a message starting with "[" goes to the wide error log, any other
// (the empty one too) to the ANSI one.
void LogError(const QString& Msg, const QString& Data = QString(), int Code = 0);

// Enter and leave lines around a scope, the leave line on every way out.
class TTraceScope
{
public:
    explicit TTraceScope(const char* where)
        : where_(where)
    {
        LogEnter(where_);
    }
    ~TTraceScope() { LogLeave(where_); }
    TTraceScope(const TTraceScope&) = delete;
    TTraceScope& operator=(const TTraceScope&) = delete;

private:
    const char* where_;
};
