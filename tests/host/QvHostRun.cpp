#include "tests/host/QvHostRun.h"

#include "host/services/THostServices.h"
#include "host/services/store/TCZYManager.h"
#include "host/services/store/TKPRXCompanyManager.h"
#include "host/services/store/TKjywrInfo.h"

#include "tests/common/TestSupport.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

namespace qvhosttest {

namespace {

QString qvhostProgram()
{
    return QDir(testsupport::binaryDir()).filePath(QStringLiteral("qvhost"));
}

QString readLog(const QString& logFile)
{
    QFile log(logFile);
    return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
}

TRun collect(QProcess& qvhost, const QString& logFile)
{
    TRun run;
    // One that ended already, while a test waited for its log, has nothing more to wait for.
    if (qvhost.state() != QProcess::NotRunning && !qvhost.waitForFinished(120000)) {
        ADD_FAILURE() << "qvhost did not end";
        qvhost.kill();
        qvhost.waitForFinished();
    }
    run.exitCode = qvhost.exitCode();
    run.status = qvhost.exitStatus();
    run.output = QString::fromLocal8Bit(qvhost.readAllStandardOutput());
    run.errors = QString::fromLocal8Bit(qvhost.readAllStandardError());
    run.log = readLog(logFile);
    return run;
}

} // namespace

TRun runQvHost(const QStringList& arguments, const QString& logFile)
{
    QProcess qvhost;
    qvhost.start(qvhostProgram(), arguments);
    return collect(qvhost, logFile);
}

TRun runQvHostWithoutReader(const QStringList& arguments, const QString& logFile)
{
    int ends[2] = {-1, -1};
    if (::pipe(ends) != 0) {
        ADD_FAILURE() << "no pipe";
        return {};
    }
    ::close(ends[0]);
    const int writeEnd = ends[1];
    QProcess qvhost;
    qvhost.setChildProcessModifier([writeEnd] {
        ::dup2(writeEnd, STDOUT_FILENO);
        ::dup2(writeEnd, STDERR_FILENO);
    });
    qvhost.start(qvhostProgram(), arguments);
    TRun run = collect(qvhost, logFile);
    ::close(writeEnd);
    return run;
}

QString writeScript(const QString& folder, const QString& steps)
{
    const QString scriptFile = QDir(folder).filePath(QStringLiteral("steps.txt"));
    QFile f(scriptFile);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(steps.toUtf8()) < 0)
        ADD_FAILURE() << "cannot write the script";
    return scriptFile;
}

TRun runScript(const QString& folder, const QString& steps, const QStringList& options)
{
    const QString scriptFile = writeScript(folder, steps);
    return runQvHost(QStringList{QStringLiteral("--data"), QDir(folder).filePath(QStringLiteral("data")),
                                 QStringLiteral("--script"), scriptFile}
                         + options,
                     QDir(folder).filePath(QStringLiteral("data/qvhost.log")));
}

QList<qint32> seedCompanies(const QString& dataFolder, const QStringList& names)
{
    auto& host = THostServices::instance();
    host.Reset();
    host.Configure(QDir(dataFolder).filePath(QStringLiteral("data")));
    QList<qint32> ids;
    for (int i = 0; i < names.size(); ++i) {
        QString message;
        const auto company = host.KPRXCompanyManager()->Register(QStringLiteral("91110000MA000000%1X").arg(i + 1),
                                                                 names[i], QString(), 1, message);
        EXPECT_TRUE(company) << message.toStdString();
        ids << (company ? company->GetId() : 0);
    }
    auto officer = host.CZYManager();
    officer->SetName(QStringLiteral("张三"));
    officer->SetMobile(QStringLiteral("13800138000"));
    officer->SetPosition(TCZYManager::Positions().value(0));
    officer->SetAddress(QStringLiteral("北京市"));
    officer->SetEditState(1);
    EXPECT_EQ(officer->Save(), 0);
    host.Reset();
    return ids;
}

TRunningQvHost::TRunningQvHost(const QStringList& arguments, const QString& logFile, const QStringList& environment)
    : logFile_(logFile)
    , process_(std::make_unique<QProcess>())
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString& item : environment)
        env.insert(item.section(QLatin1Char('='), 0, 0), item.section(QLatin1Char('='), 1));
    process_->setProcessEnvironment(env);
    process_->start(qvhostProgram(), arguments);
    if (!process_->waitForStarted(30000))
        ADD_FAILURE() << "qvhost did not start";
}

TRunningQvHost::~TRunningQvHost()
{
    if (process_->state() != QProcess::NotRunning) {
        process_->kill();
        process_->waitForFinished();
    }
}

qint64 TRunningQvHost::pid() const
{
    return process_->processId();
}

QString TRunningQvHost::log() const
{
    return readLog(logFile_);
}

bool TRunningQvHost::waitForLog(const QString& text, int ms)
{
    const QDeadlineTimer deadline(ms);
    for (;;) {
        if (log().contains(text))
            return true;
        if (deadline.hasExpired() || process_->state() == QProcess::NotRunning)
            return log().contains(text);
        process_->waitForFinished(50);
    }
}

void TRunningQvHost::signal(int number)
{
    if (const qint64 id = pid(); id > 0)
        ::kill(static_cast<pid_t>(id), number);
}

void TRunningQvHost::writeInput(const QByteArray& bytes)
{
    if (process_->state() == QProcess::NotRunning)
        return;
    process_->write(bytes);
    process_->waitForBytesWritten(30000);
    process_->closeWriteChannel();
}

TRun TRunningQvHost::finish()
{
    return collect(*process_, logFile_);
}

} // namespace qvhosttest
