#pragma once

#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <memory>

namespace qvhosttest {

// How a qvhost process ended, and what it left.
struct TRun
{
    int exitCode = -1;
    QProcess::ExitStatus status = QProcess::CrashExit;
    QString output; // standard output
    QString errors; // standard error
    QString log; // the log file after the end
};

// Runs the built qvhost with the arguments to its end; one that has not ended after two minutes
// fails the test and is killed.
TRun runQvHost(const QStringList& arguments, const QString& logFile);

// runQvHost with standard output and error on a pipe nobody reads any more: each write fails.
TRun runQvHostWithoutReader(const QStringList& arguments, const QString& logFile);

// qvhost on the data folder folder/data playing the steps (written to folder/steps.txt).
TRun runScript(const QString& folder, const QString& steps, const QStringList& options = {});

// An installation of the named companies (taxpayer ids 91110000MA0000001X, ...2X, ...) and its
// officer, as qvhost finds them in dataFolder/data; their ids.
QList<qint32> seedCompanies(const QString& dataFolder, const QStringList& names);

// The script file folder/steps.txt holding steps.
QString writeScript(const QString& folder, const QString& steps);

// A qvhost process that runs while the test acts on it: waits for its log, signals it, and
// collects how it ended. One still running at the end is killed.
class TRunningQvHost
{
public:
    // environment: "NAME=value" items added to the test's own.
    TRunningQvHost(const QStringList& arguments, const QString& logFile, const QStringList& environment = {});
    ~TRunningQvHost();
    TRunningQvHost(const TRunningQvHost&) = delete;
    TRunningQvHost& operator=(const TRunningQvHost&) = delete;

    qint64 pid() const;
    // The log as it stands.
    QString log() const;
    // True once the log holds text; false when the process ended or ms passed first.
    bool waitForLog(const QString& text, int ms = 60000);
    // Sends the signal (SIGTERM, SIGINT, SIGHUP, SIGKILL) to the process.
    void signal(int number);
    // Writes bytes to its standard input, then closes it.
    void writeInput(const QByteArray& bytes);
    // Waits for the end (two minutes at most: then the test fails and the process is killed).
    TRun finish();

private:
    QString logFile_;
    std::unique_ptr<QProcess> process_;
};

} // namespace qvhosttest
