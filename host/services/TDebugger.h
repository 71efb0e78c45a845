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

    bool IsEnabled() override;
    void EnterProc(const QString& Name, const QString& Info) override;
    void LeaveProc(const QString& Name, const QString& Info) override;
    void LogLevel(const char* Msg, const char* Data, qint32 Level) override;
    void LogErrorA(const char* Msg, const char* Data, qint32 Code) override;
    void LogError(const QString& Msg, const QString& Data, qint32 Code) override;

    // The host's own lines (what its main window received), written whether tracing is on or not.
    void WriteHostLine(const QString& text);

    void setEnabled(bool enabled) { enabled_ = enabled; }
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
