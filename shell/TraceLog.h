#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <memory>

class IInterface;

// Diagnostics through the host's debug interface, asked for on every call. Without the host
// link every call does nothing.

// Where and Data are ANSI texts (GBK, places are plain ASCII). With tracing off a call costs the
// debugger lookup and one IsEnabled call, and converts no text.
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

// The module date settings: "-" and ":" separators, year-month-day order, 24-hour times.
struct TDateSettings
{
    QChar dateSeparator;
    QChar timeSeparator;
    QString shortDateFormat;
    QString longDateFormat;
    QString shortTimeFormat;
};
const TDateSettings& ModuleDateSettings();
// Built once at module start.
void BuildModuleDateSettings();

// Lenient conversion of the many ways dates are written (2024年1月5日, 2024.01.05, 20240105 ...);
// the result does not depend on the machine's locale. Failure is logged and raised.
QDateTime StrToDateTimeEx(const QString& Text);
QDateTime ParseDateText(const QString& Text);
// The date and time as the module writes them ("yyyy-m-d hh:nn:ss"), readable by StrToDateTimeEx.
QString DateTimeToModuleText(const QDateTime& Value);

// Every Marker in Fmt (case ignored) becomes '%s', then Args fill the %s in order. A single quote
// in an argument is doubled, so an argument cannot end the quoted text early.
QString FormatQuoted(const QString& Fmt, const QStringList& Args, const QString& Marker);

// Writes the bytes of Text, no terminator or byte-order mark; the file is replaced whole or not at
// all. Failures raise.
void SaveStringToFile(const QByteArray& Text, const QString& FileName);

// The interface's address without a reference: data of tree nodes.
const void* InterfaceToPointer(const std::shared_ptr<IInterface>& Intf);
