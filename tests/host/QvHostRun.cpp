#include "tests/host/QvHostRun.h"

#include "host/services/THostServices.h"
#include "host/services/store/TCZYManager.h"
#include "host/services/store/TKPRXCompanyManager.h"
#include "host/services/store/TKjywrInfo.h"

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

} // namespace qvhosttest
