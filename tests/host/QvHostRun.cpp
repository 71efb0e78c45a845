#include "tests/host/QvHostRun.h"

#include "tests/common/TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace qvhosttest {

TRun runQvHost(const QStringList& arguments, const QString& logFile)
{
    QProcess qvhost;
    qvhost.start(QDir(testsupport::binaryDir()).filePath(QStringLiteral("qvhost")), arguments);
    TRun run;
    if (!qvhost.waitForFinished(120000)) {
        ADD_FAILURE() << "qvhost did not end";
        qvhost.kill();
        qvhost.waitForFinished();
    }
    run.exitCode = qvhost.exitCode();
    run.status = qvhost.exitStatus();
    run.output = QString::fromLocal8Bit(qvhost.readAllStandardOutput());
    run.errors = QString::fromLocal8Bit(qvhost.readAllStandardError());
    QFile log(logFile);
    if (log.open(QIODevice::ReadOnly))
        run.log = QString::fromUtf8(log.readAll());
    return run;
}

TRun runScript(const QString& folder, const QString& steps, const QStringList& options)
{
    const QString scriptFile = QDir(folder).filePath(QStringLiteral("steps.txt"));
    QFile f(scriptFile);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(steps.toUtf8()) < 0)
        ADD_FAILURE() << "cannot write the script";
    f.close();
    return runQvHost(QStringList{QStringLiteral("--data"), QDir(folder).filePath(QStringLiteral("data")),
                                 QStringLiteral("--script"), scriptFile}
                         + options,
                     QDir(folder).filePath(QStringLiteral("data/qvhost.log")));
}

} // namespace qvhosttest
