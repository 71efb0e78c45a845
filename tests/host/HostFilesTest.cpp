// The files the host writes beside its database, under a umask that takes nothing away.
#include "host/services/files/HostFiles.h"
#include "host/services/files/TCommonFunctions.h"
#include "host/services/store/TDBAccess.h"

#include "tests/common/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <dirent.h>
#include <functional>
#include <set>
#include <thread>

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

// The rights of every entry of the folder whose name starts with prefix, as often as it can look,
// while work runs in a thread of its own; the number of looks that found one goes to seen.
std::set<int> modesWhile(const QString& folder, const QByteArray& prefix, const std::function<void()>& work, int& seen)
{
    std::atomic<bool> done{false};
    std::thread worker([&] {
        work();
        done = true;
    });
    std::set<int> modes;
    seen = 0;
    const QByteArray native = QFile::encodeName(folder);
    while (!done) {
        DIR* d = ::opendir(native.constData());
        if (!d)
            break;
        while (const dirent* e = ::readdir(d)) {
            const QByteArray name(e->d_name);
            if (!name.startsWith(prefix))
                continue;
            const int mode = fileMode(folder + u'/' + QFile::decodeName(name));
            if (mode >= 0) {
                modes.insert(mode);
                ++seen;
            }
        }
        ::closedir(d);
    }
    worker.join();
    return modes;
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

// libzip writes the archive under a temporary name before it renames it: that file holds the
// request (a ticket, a password) and must be the owner's from its first byte, not only the
// finished archive. The source is large enough for the archive to take a while to write.
TEST(HostFiles, ArchivesAreTheOwnersAloneFromTheirFirstByte)
{
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("Request_6058.xml"));
    {
        QByteArray bytes(32 * 1024 * 1024, Qt::Uninitialized);
        QRandomGenerator generator(17);
        generator.fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
        QFile f(source);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    const QString work = dir.filePath(QStringLiteral("Work"));
    ASSERT_TRUE(hostfiles::makePrivateFolder(work));
    TCommonFunctions common(dir.filePath(QStringLiteral("data")));
    OpenUmask open;
    for (const bool replacing : {false, true}) {
        SCOPED_TRACE(replacing ? "replacing an open file" : "a new file");
        const QString packed = work + QStringLiteral("/Request_6058_x.dat");
        QFile::remove(packed);
        if (replacing)
            writeOpenFile(packed, "an older archive");
        bool ok = false;
        int seen = 0;
        const std::set<int> modes = modesWhile(
            work, "Request_6058_x.dat.", [&] { ok = common.CompressFile(source + QStringLiteral("\r\n"), packed); },
            seen);
        ASSERT_TRUE(ok) << common.lastError().toStdString();
        ASSERT_GT(seen, 0) << "the archive's temporary file was never seen while it was written";
        EXPECT_EQ(modes, std::set<int>{0600});
        EXPECT_EQ(fileMode(packed), 0600);
    }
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
