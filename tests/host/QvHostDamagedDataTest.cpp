// qvhost as a process on a data folder whose configuration or database is damaged: nothing of it
// is written over, and the user is told which file it is.

#include "host/services/TGlobalAccess.h"
#include "host/services/THostServices.h"
#include "host/services/store/TDBAccess.h"
#include "tests/common/TestSupport.h"
#include "tests/host/QvHostRun.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using qvhosttest::TRun;
using testsupport::readBytes;
using testsupport::writeBytes;

// The stored name of the company id, written behind the host's back as a damaged store holds it.
void storeName(const QString& dataFolder, qint32 id, const QString& name)
{
    auto& host = THostServices::instance();
    host.Reset();
    host.Configure(dataFolder);
    const bool stored = host.GlobalAccess()->DBAccess()->connection()->withDatabase([&](QSqlDatabase& db) {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("UPDATE KJYWRXXB SET KJYWRMC = ? WHERE KJYWRID = ?"));
        q.addBindValue(name);
        q.addBindValue(id);
        return q.exec() && q.numRowsAffected() == 1;
    });
    EXPECT_TRUE(stored);
    host.Reset();
}

} // namespace

// SysConfig.ini turns multi-company management off, and a comment in GBK makes it unreadable as
// the host's UTF-8. Read anyway, the one company would be entered without the company view; set
// aside, the defaults hold and the company view comes, after the message that names the file.
TEST(QvHostDamagedData, ADamagedIniIsSetAsideNamedOnStandardErrorAndInAMessageAndTheDefaultsHold)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString data = dir.filePath(QStringLiteral("data"));
    ASSERT_EQ(qvhosttest::seedCompanies(dir.path(), {QStringLiteral("甲企业")}).size(), 1);
    const QString file = data + QStringLiteral("/Config/SysConfig.ini");
    const QByteArray damaged(
        "[SysConfig]\r\nIsMultiCompanyManage=false\r\n; \xB6\xE0\xC6\xF3\xD2\xB5\xB9\xDC\xC0\xED\r\n");
    writeBytes(file, damaged);

    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    const TRun run = qvhosttest::runScript(dir.path(),
                                           QStringLiteral("box ok\n"
                                                          "cell VSTMain 0 8\n"
                                                          "idle\n"
                                                          "menu 退出\n"));
    const QDateTime after = QDateTime::currentDateTime();
    EXPECT_EQ(run.status, QProcess::NormalExit);
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString() << run.log.toStdString();
    EXPECT_TRUE(run.log.contains(QStringLiteral("当前企业：甲企业（91110000MA0000001X）"))) << run.log.toStdString();

    const QStringList kept =
        QDir(data + QStringLiteral("/Config")).entryList({QStringLiteral("SysConfig.ini.damaged-*")}, QDir::Files);
    ASSERT_EQ(kept.size(), 1);
    const QString keptAs = data + QStringLiteral("/Config/") + kept[0];
    EXPECT_EQ(readBytes(keptAs), damaged) << "the bytes that could not be read are all kept";
    const auto stamp = QRegularExpression(QStringLiteral("damaged-(\\d{8}-\\d{6})$")).match(kept[0]);
    ASSERT_TRUE(stamp.hasMatch()) << kept[0].toStdString();
    const QDateTime when = QDateTime::fromString(stamp.captured(1), QStringLiteral("yyyyMMdd-HHmmss"));
    EXPECT_TRUE(when >= before && when <= after) << kept[0].toStdString();

    const QString named = QStringLiteral("配置文件%1已损坏").arg(file);
    EXPECT_TRUE(run.errors.contains(QStringLiteral("qvhost: ") + named)) << run.errors.toStdString();
    EXPECT_TRUE(run.errors.contains(keptAs)) << run.errors.toStdString();
    EXPECT_TRUE(run.log.contains(QStringLiteral("ERROR [THostServices] ") + named)) << run.log.toStdString();
    EXPECT_FALSE(readBytes(file).contains("IsMultiCompanyManage=false")) << "the damaged value came back";
}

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
    EXPECT_EQ(readBytes(file), garbage);
}

// A company name of five million characters in the store: qvhost enters the company, and each log
// line that names it holds its start and its length, so that the log grows by a few kilobytes and
// not by the name's fifteen megabytes at every start.
TEST(QvHostDamagedData, ALogLineKeepsTheStartOfAHugeStoredName)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString data = dir.filePath(QStringLiteral("data"));
    const QList<qint32> ids = qvhosttest::seedCompanies(dir.path(), {QStringLiteral("甲企业")});
    ASSERT_EQ(ids.size(), 1);
    const QString name = QString(5'000'000, QChar(0x540D));
    storeName(data, ids[0], name);

    const TRun run = qvhosttest::runScript(dir.path(),
                                           QStringLiteral("cell VSTMain 0 8\n"
                                                          "idle\n"
                                                          "menu 退出\n"));
    EXPECT_EQ(run.status, QProcess::NormalExit);
    ASSERT_EQ(run.exitCode, 0) << run.errors.left(2000).toStdString();
    EXPECT_LT(QFileInfo(data + QStringLiteral("/qvhost.log")).size(), 256 * 1024);
    const QStringList entered = run.log.split(u'\n').filter(QStringLiteral("HOST company flow: entered "));
    ASSERT_EQ(entered.size(), 1) << run.log.left(4000).toStdString();
    EXPECT_TRUE(entered[0].contains(QStringLiteral("company flow: entered ") + name.left(1000)));
    EXPECT_TRUE(entered[0].endsWith(QStringLiteral("…(%1 characters)").arg(name.size() + 43)))
        << entered[0].right(200).toStdString();
    EXPECT_TRUE(run.log.contains(QStringLiteral("HOST 当前企业：") + name.left(1000))) << "the main window's line too";
}

// A named pipe where the installation key belongs: qvhost says the key file is no regular file
// and ends with status 1, instead of waiting for ever for a writer that never comes.
TEST(QvHostDamagedData, APipeInPlaceOfTheKeyFileEndsTheStartWithItsReason)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString data = dir.filePath(QStringLiteral("data"));
    ASSERT_EQ(qvhosttest::seedCompanies(dir.path(), {QStringLiteral("甲企业")}).size(), 1);
    const QString key = data + QStringLiteral("/host.key");
    QFile::remove(key);
    ASSERT_EQ(::mkfifo(QFile::encodeName(key).constData(), 0600), 0);

    const TRun run = qvhosttest::runScript(dir.path(), QStringLiteral("idle\nmenu 退出\n"));
    EXPECT_EQ(run.status, QProcess::NormalExit);
    EXPECT_EQ(run.exitCode, 1) << run.errors.toStdString();
    EXPECT_TRUE(run.errors.contains(QStringLiteral("the key file %1 is not a regular file").arg(key)))
        << run.errors.toStdString();
    EXPECT_TRUE(QFileInfo(key).exists()) << "left where it is";
}

// A named pipe in place of a configuration file is set aside as damaged, as a file that cannot be
// read is, instead of blocking qvhost's start for ever in its first read.
TEST(QvHostDamagedData, APipeInPlaceOfAnIniIsSetAsideAndTheDefaultsHold)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString data = dir.filePath(QStringLiteral("data"));
    ASSERT_EQ(qvhosttest::seedCompanies(dir.path(), {QStringLiteral("甲企业")}).size(), 1);
    ASSERT_TRUE(QDir().mkpath(data + QStringLiteral("/Config")));
    const QString file = data + QStringLiteral("/Config/UserConfig.ini");
    QFile::remove(file);
    ASSERT_EQ(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);

    const TRun run = qvhosttest::runScript(dir.path(),
                                           QStringLiteral("box ok\n"
                                                          "cell VSTMain 0 8\n"
                                                          "idle\n"
                                                          "menu 退出\n"));
    EXPECT_EQ(run.status, QProcess::NormalExit);
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString() << run.log.toStdString();
    EXPECT_TRUE(run.log.contains(QStringLiteral("当前企业：甲企业（91110000MA0000001X）"))) << run.log.toStdString();
    const QStringList kept =
        QDir(data + QStringLiteral("/Config"))
            .entryList({QStringLiteral("UserConfig.ini.damaged-*")}, QDir::Files | QDir::System | QDir::Hidden);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_FALSE(QFileInfo(data + QStringLiteral("/Config/") + kept[0]).isFile()) << "the pipe itself, moved";
    EXPECT_TRUE(run.errors.contains(QStringLiteral("qvhost: 配置文件%1已损坏（不是普通文件）").arg(file)))
        << run.errors.toStdString();
}
