#include "platform/PrivateFiles.h"
#include "platform/TPrivateSaveFile.h"

#include "tests/common/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using testsupport::fileMode;
using testsupport::OpenUmask;
using testsupport::readBytes;

void writePlain(const QString& path, const QByteArray& bytes, int mode)
{
    testsupport::writeBytes(path, bytes);
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), static_cast<mode_t>(mode)), 0);
}

// What the folder holds besides the names given: a temporary file left behind shows here.
QStringList othersIn(const QString& folder, const QStringList& expected)
{
    QStringList others = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : expected)
        others.removeAll(name);
    return others;
}

} // namespace

TEST(PrivateFiles, ANewFileIsTheOwnersAloneUnderAnOpenUmask)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("ewm.bmp"));
    OpenUmask open;
    QString error;
    ASSERT_TRUE(platform::WritePrivateFile(file, QByteArray("BM\0\x01", 4), &error)) << error.toStdString();
    EXPECT_EQ(fileMode(file), 0600);
    EXPECT_EQ(readBytes(file), QByteArray("BM\0\x01", 4));
    EXPECT_TRUE(othersIn(dir.path(), {QStringLiteral("ewm.bmp")}).isEmpty());
}

TEST(PrivateFiles, AReplacedFileKeepsNothingOfItsOldRights)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("request.xml"));
    writePlain(file, "old and longer content", 0644);
    OpenUmask open;
    ASSERT_TRUE(platform::WritePrivateFile(file, "new"));
    EXPECT_EQ(fileMode(file), 0600);
    EXPECT_EQ(readBytes(file), QByteArray("new"));
}

TEST(PrivateFiles, ALinkInTheFilesPlaceIsReplacedNotWrittenThrough)
{
    QTemporaryDir dir;
    const QString outside = dir.filePath(QStringLiteral("outside.txt"));
    writePlain(outside, "someone else's", 0644);
    const QString file = dir.filePath(QStringLiteral("ewm.bmp"));
    ASSERT_TRUE(QFile::link(outside, file));
    ASSERT_TRUE(platform::WritePrivateFile(file, "mine"));
    EXPECT_FALSE(QFileInfo(file).isSymLink());
    EXPECT_EQ(readBytes(file), QByteArray("mine"));
    EXPECT_EQ(readBytes(outside), QByteArray("someone else's"));
    EXPECT_EQ(fileMode(outside), 0644);
}

TEST(PrivateFiles, NothingIsSeenUnderTheNameBeforeTheCommitAndNothingStaysWithout)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("data.zip"));
    writePlain(file, "whole old file", 0600);
    {
        OpenUmask open;
        platform::TPrivateSaveFile out(file);
        ASSERT_TRUE(out.open()) << out.errorString().toStdString();
        ASSERT_TRUE(out.write("first "));
        ASSERT_TRUE(out.write("second"));
        EXPECT_EQ(readBytes(file), QByteArray("whole old file"));
        // The unfinished file is the owner's alone as well.
        const QStringList temporary = othersIn(dir.path(), {QStringLiteral("data.zip")});
        ASSERT_EQ(temporary.size(), 1);
        EXPECT_TRUE(temporary[0].startsWith(u'.')) << temporary[0].toStdString();
        EXPECT_EQ(fileMode(dir.filePath(temporary[0])), 0600);
        // Not committed: it goes.
    }
    EXPECT_EQ(readBytes(file), QByteArray("whole old file"));
    EXPECT_TRUE(othersIn(dir.path(), {QStringLiteral("data.zip")}).isEmpty());

    platform::TPrivateSaveFile out(file);
    ASSERT_TRUE(out.open());
    ASSERT_TRUE(out.write("first "));
    ASSERT_TRUE(out.write("second"));
    ASSERT_TRUE(out.commit()) << out.errorString().toStdString();
    EXPECT_EQ(readBytes(file), QByteArray("first second"));
    EXPECT_TRUE(othersIn(dir.path(), {QStringLiteral("data.zip")}).isEmpty());
}

TEST(PrivateFiles, AFileThatCannotBeWrittenLeavesNothingAndSaysWhy)
{
    QTemporaryDir dir;
    // No folder: nothing is made on the way.
    QString error;
    EXPECT_FALSE(platform::WritePrivateFile(dir.filePath(QStringLiteral("missing/sub/req.xml")), "x", &error));
    EXPECT_TRUE(error.contains(QStringLiteral("missing/sub/req.xml"))) << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("missing"))));

    // A folder of the name: it stays, and so does no temporary file.
    const QString folder = dir.filePath(QStringLiteral("taken"));
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/inside")));
    error.clear();
    EXPECT_FALSE(platform::WritePrivateFile(folder, "x", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("/inside")).isDir());
    EXPECT_TRUE(othersIn(dir.path(), {QStringLiteral("taken")}).isEmpty());

    // A write after a failed open is refused too.
    platform::TPrivateSaveFile out(dir.filePath(QStringLiteral("missing/x")));
    EXPECT_FALSE(out.open());
    EXPECT_FALSE(out.write("x"));
    EXPECT_FALSE(out.commit());
}

TEST(PrivateFiles, FoldersAreMadeTheOwnersAloneAtEveryLevelAndFoundOnesAreLeft)
{
    QTemporaryDir dir;
    const QString kept = dir.filePath(QStringLiteral("kept"));
    ASSERT_TRUE(QDir().mkdir(kept));
    ASSERT_EQ(::chmod(QFile::encodeName(kept).constData(), 0755), 0);
    {
        OpenUmask open;
        ASSERT_TRUE(platform::MakePrivateFolder(kept + QStringLiteral("/a/b")));
        ASSERT_TRUE(platform::MakePrivateFile(kept + QStringLiteral("/c/empty.ini")));
    }
    EXPECT_EQ(fileMode(kept), 0755) << "a folder found is not the host's to change";
    EXPECT_EQ(fileMode(kept + QStringLiteral("/a")), 0700);
    EXPECT_EQ(fileMode(kept + QStringLiteral("/a/b")), 0700);
    EXPECT_EQ(fileMode(kept + QStringLiteral("/c")), 0700);
    EXPECT_EQ(fileMode(kept + QStringLiteral("/c/empty.ini")), 0600);
    EXPECT_FALSE(platform::MakePrivateFolder(QString()));
}

TEST(PrivateFiles, RestrictingTellsWhetherAnythingChanged)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("open.ini"));
    writePlain(file, "[S]\n", 0664);
    EXPECT_EQ(platform::RestrictToOwner(file), 1);
    EXPECT_EQ(fileMode(file), 0600);
    EXPECT_EQ(platform::RestrictToOwner(file), 0);
    const QString link = dir.filePath(QStringLiteral("link.ini"));
    const QString outside = dir.filePath(QStringLiteral("outside.ini"));
    writePlain(outside, "", 0644);
    ASSERT_TRUE(QFile::link(outside, link));
    EXPECT_EQ(platform::RestrictToOwner(link), 0);
    EXPECT_EQ(fileMode(outside), 0644);
    EXPECT_EQ(platform::RestrictToOwner(dir.filePath(QStringLiteral("none"))), -1);
    // An existing file is restricted, not emptied.
    writePlain(file, "[S]\nk=1\n", 0644);
    ASSERT_TRUE(platform::MakePrivateFile(file));
    EXPECT_EQ(fileMode(file), 0600);
    EXPECT_EQ(readBytes(file), QByteArray("[S]\nk=1\n"));
}
