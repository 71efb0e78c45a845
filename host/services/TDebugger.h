#pragma once

#include "host/services/HostServicesGlobal.h"

#include "shell/intf/f_DebugIntf.h"

#include <QFile>
#include <QString>

#include <atomic>
#include <mutex>

// The host's trace and error log: one line per call, appended to a log file.
class QVSERVICES_EXPORT TDebugger : public TInterfacedObject<IDebugger>
{
public:
    explicit TDebugger(const QString& logFile, bool enabled = true);
    ~TDebugger() override;

    bool IsEnabled() override;
    // One switch for the whole library: how many of its debuggers trace, plus the tracers the
    // host has announced (AddAnnouncedTracer). A debugger let go while it traced leaves it.
    const std::atomic<qint32>* TraceSwitch() override;
    void EnterProc(const QString& Name, const QString& Info) override;
    void LeaveProc(const QString& Name, const QString& Info) override;
    void LogLevel(const char* Msg, const char* Data, qint32 Level) override;
    void LogErrorA(const char* Msg, const char* Data, qint32 Code) override;
    void LogError(const QString& Msg, const QString& Data, qint32 Code) override;

    // The host's own lines (what its main window received), written whether tracing is on or not.
    void WriteHostLine(const QString& text);

    void setEnabled(bool enabled);
    // A host without a debugger announces the tracing one it will make when first asked, so that
    // the module's next trace call asks for it (+1), and takes it back once it is made (-1).
    static void AddAnnouncedTracer(qint32 delta);
    QString logFile() const { return file_.fileName(); }
    // How often IsEnabled was asked; the trace routines must ask no more than once a call.
    qint64 enabledQueries() const { return enabledQueries_; }

private:
    void write(const QString& kind, const QString& text, const QString& data, qint32 code);

    std::atomic<bool> enabled_;
    std::atomic<qint64> enabledQueries_{0};
    std::mutex lock_;
    QFile file_;
};
