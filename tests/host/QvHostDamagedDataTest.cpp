// qvhost as a process on a data folder whose database is damaged: nothing of it is written over,
// and the user is told which file it is.

#include "tests/host/QvHostRun.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using qvhosttest::TRun;

void writeBytes(const QString& file, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << file.toStdString();
    ASSERT_EQ(f.write(data), data.size());
}

QByteArray bytesOf(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

// A file of garbage bytes named qvhost.db: the start-up's message says in Chinese that this file is
// damaged, and the file is left as it was. Exit status 2 would mean the script found no message.
TEST(QvHostDamagedData, ADamagedDatabaseIsNamedAsDamagedAndLeftAsItIs)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString data = dir.filePath(QStringLiteral("data"));
    const QString file = data + QStringLiteral("/qvhost.db");
    QByteArray garbage(8192, Qt::Uninitialized);
    for (qsizetype i = 0; i < garbage.size(); ++i)
        garbage[i] = char((i * 131 + 7) % 251);
    writeBytes(file, garbage);

    const TRun run = qvhosttest::runScript(dir.path(),
                                           QStringLiteral("box ok\n"
                                                          "idle\n"
                                                          "menu 退出\n"));
    EXPECT_EQ(run.status, QProcess::NormalExit);
    EXPECT_NE(run.exitCode, 2) << run.errors.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("ShowInitSubApp_CM: ExecuteRet=False"))) << run.output.toStdString();
    const QString damaged = QStringLiteral("数据库文件%1已损坏").arg(file);
    EXPECT_TRUE(run.log.contains(QStringLiteral("HOST company flow failed: "))) << run.log.toStdString();
    const QStringList flowLines = run.log.split(u'\n').filter(QStringLiteral("HOST company flow failed: "));
    ASSERT_FALSE(flowLines.isEmpty());
    EXPECT_TRUE(flowLines[0].contains(damaged)) << flowLines[0].toStdString();
    EXPECT_FALSE(run.log.contains(QStringLiteral("is not open"))) << run.log.toStdString();
    EXPECT_EQ(bytesOf(file), garbage);
}
