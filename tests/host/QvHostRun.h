#pragma once

#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>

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

// qvhost on the data folder folder/data playing the steps (written to folder/steps.txt).
TRun runScript(const QString& folder, const QString& steps, const QStringList& options = {});

// An installation of the named companies (taxpayer ids 91110000MA0000001X, ...2X, ...) and its
// officer, as qvhost finds them in dataFolder/data; their ids.
QList<qint32> seedCompanies(const QString& dataFolder, const QStringList& names);

} // namespace qvhosttest
