// The files the host writes beside its database, under a umask that takes nothing away.
#include "host/services/files/HostFiles.h"
#include "host/services/store/TDBAccess.h"

#include "tests/common/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>


namespace {

using testsupport::fileMode;
using testsupport::OpenUmask;

void writeOpenFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(bytes);
    ASSERT_TRUE(f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                 | QFileDevice::ReadOther));
}

} // namespace

TEST(HostFiles, SavedFilesAndTheirFoldersAreTheOwnersAloneAReplacedOneIncluded)
{
    QTemporaryDir dir;
    OpenUmask open;
    const QString fresh = dir.filePath(QStringLiteral("Temp/Download/6002_x/qyjbxx.zip"));
    QString error;
    ASSERT_TRUE(hostfiles::saveFile(fresh, "PK", error)) << error.toStdString();
    EXPECT_EQ(fileMode(fresh), 0600);
    EXPECT_EQ(fileMode(dir.filePath(QStringLiteral("Temp"))), 0700);
    EXPECT_EQ(fileMode(dir.filePath(QStringLiteral("Temp/Download/6002_x"))), 0700);

    // A file an older host left open is written anew as the owner's alone.
    const QString older = dir.filePath(QStringLiteral("Response_6058.dat"));
    writeOpenFile(older, "old reply, longer than the new one");
    ASSERT_TRUE(hostfiles::saveFile(older, "reply", error)) << error.toStdString();
    EXPECT_EQ(fileMode(older), 0600);
    QFile f(older);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("reply"));
}

// SQLite makes its journals beside the database with the database file's rights.
TEST(HostFiles, TheDatabasesJournalsAreTheOwnersAlone)
{
    QTemporaryDir dir;
    OpenUmask open;
    const QString file = TDBAccess::fileNameIn(dir.path());
    TDBConnection conn(file, nullptr);
    ASSERT_TRUE(conn.isOpen()) << conn.lastError().toStdString();
    EXPECT_EQ(fileMode(file), 0600);
    ASSERT_TRUE(conn.beginTransaction());
    ASSERT_TRUE(conn.execute(QStringLiteral("insert into KJYWRXXB (KJYWRBM) values ('91110108MA01C6QX2H')")));
    EXPECT_EQ(fileMode(file + QStringLiteral("-journal")), 0600);
    ASSERT_TRUE(conn.commitTransaction());

    ASSERT_TRUE(conn.withDatabase([](QSqlDatabase& db) {
        QSqlQuery q(db);
        return q.exec(QStringLiteral("PRAGMA journal_mode = WAL")) && q.next()
            && q.value(0).toString() == QLatin1String("wal");
    }));
    ASSERT_TRUE(conn.execute(QStringLiteral("insert into KJYWRXXB (KJYWRBM) values ('91110105MA00B7N85B')")));
    EXPECT_EQ(fileMode(file + QStringLiteral("-wal")), 0600);
    EXPECT_EQ(fileMode(file + QStringLiteral("-shm")), 0600);
}
