#include "host/services/TDebugger.h"

#include "host/services/files/HostFiles.h"
#include "platform/Gbk.h"
#include "shell/intf/ExchangeLimits.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QThread>

namespace {
// Static storage of the library, never freed while it is loaded, so a module may keep its address
// across every debugger the host makes and lets go. On a line of its own: trace calls of every
// thread read it, and nothing written often may share it.
alignas(64) constinit std::atomic<qint32> gTraceSwitch{0};

// Characters of a message, and of its data, that one line keeps: a stored text of any size (a
// damaged database's company name) leaves its start and its length, not megabytes at every start.
constexpr qsizetype MaxLoggedChars = 4096;

QString logged(const QString& text)
{
    if (text.size() <= MaxLoggedChars)
        return text;
    return exchangelimits::ShownText(text, MaxLoggedChars, QStringLiteral("…(%1 characters)").arg(text.size()));
}
} // namespace

TDebugger::TDebugger(const QString& logFile, bool enabled)
    : enabled_(enabled)
    , file_(logFile)
{
    hostfiles::makePrivateFolder(QFileInfo(logFile).absolutePath());
    if (enabled)
        ++gTraceSwitch;
}

TDebugger::~TDebugger()
{
    if (enabled_)
        --gTraceSwitch;
}

bool TDebugger::IsEnabled()
{
    ++enabledQueries_;
    return enabled_;
}

const std::atomic<qint32>* TDebugger::TraceSwitch()
{
    return &gTraceSwitch;
}

void TDebugger::setEnabled(bool enabled)
{
    // Only a change moves the switch, also when two threads switch at once.
    if (enabled_.exchange(enabled) != enabled)
        gTraceSwitch += enabled ? 1 : -1;
}

void TDebugger::AddAnnouncedTracer(qint32 delta)
{
    gTraceSwitch += delta;
}

void TDebugger::EnterProc(const QString& Name, const QString& Info)
{
    write(QStringLiteral("ENTER"), Name, Info, 0);
}

void TDebugger::LeaveProc(const QString& Name, const QString& Info)
{
    write(QStringLiteral("LEAVE"), Name, Info, 0);
}

void TDebugger::LogLevel(const char* Msg, const char* Data, qint32 Level)
{
    write(QStringLiteral("LEVEL%1").arg(Level), gbk::toUnicode(Msg ? Msg : ""), gbk::toUnicode(Data ? Data : ""), 0);
}

void TDebugger::LogErrorA(const char* Msg, const char* Data, qint32 Code)
{
    write(QStringLiteral("ERRORA"), gbk::toUnicode(Msg ? Msg : ""), gbk::toUnicode(Data ? Data : ""), Code);
}

void TDebugger::LogError(const QString& Msg, const QString& Data, qint32 Code)
{
    write(QStringLiteral("ERROR"), Msg, Data, Code);
}

void TDebugger::WriteHostLine(const QString& text)
{
    write(QStringLiteral("HOST"), text, QString(), 0);
}

void TDebugger::write(const QString& kind, const QString& text, const QString& data, qint32 code)
{
    QString line = QStringLiteral("%1 [%2] %3 %4")
                       .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")))
                       .arg(reinterpret_cast<quintptr>(QThread::currentThreadId()), 0, 16)
                       .arg(kind, logged(text));
    if (!data.isEmpty())
        line += QStringLiteral(" | ") + logged(data);
    if (code != 0)
        line += QStringLiteral(" (%1)").arg(code);
    // One line a call: a message's own line breaks would split it.
    line.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    line.replace(QLatin1Char('\r'), QLatin1String("\\r"));
    line += QLatin1Char('\n');
    std::lock_guard guard(lock_);
    // Only a regular file is opened: a named pipe in the log's place would block the first line,
    // and with it the whole host, until something reads it.
    if (!file_.isOpen()
        && (!hostfiles::makePrivateFile(file_.fileName()) || !QFileInfo(file_.fileName()).isFile()
            || !file_.open(QIODevice::Append | QIODevice::Text)))
        return;
    file_.write(line.toUtf8());
    file_.flush();
}
