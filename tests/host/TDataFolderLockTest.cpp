#include "host/qvhost/TDataFolderLock.h"

#include "tests/common/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// The lock is the kernel's: a second holder, even in the same process, is refused and told who
// holds it; once the holder is gone the folder can be locked again, and a file left behind by a
// qvhost that is gone (in any format) is taken over.
TEST(TDataFolderLock, OneHolderAtATimeAndAFileLeftBehindIsTakenOver)
{
    QTemporaryDir dir;
    const QString pid = QString::number(QCoreApplication::applicationPid());
    auto first = std::make_unique<TDataFolderLock>(dir.path());
    ASSERT_EQ(first->TryLock(), TDataFolderLock::TResult::Locked) << first->ErrorString().toStdString();
    EXPECT_EQ(testsupport::readBytes(first->FileName()), (pid + u'\n').toLatin1());
    EXPECT_EQ(QFileInfo(first->FileName()).permissions() & 0x0077, 0);

    TDataFolderLock second(dir.path());
    EXPECT_EQ(second.TryLock(), TDataFolderLock::TResult::Held);
    EXPECT_EQ(second.HolderPid(), QCoreApplication::applicationPid());

    first.reset();
    EXPECT_EQ(second.TryLock(), TDataFolderLock::TResult::Locked);
    EXPECT_EQ(TDataFolderLock(dir.path()).TryLock(), TDataFolderLock::TResult::Held);
}

TEST(TDataFolderLock, AFileLeftByAnOlderHostIsTakenOverAndAMissingFolderFails)
{
    QTemporaryDir dir;
    const QString file = QDir(dir.path()).filePath(QStringLiteral("qvhost.lock"));
    testsupport::writeBytes(file, "4242\nqvhost\nsomehost\n");
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
    TDataFolderLock lock(dir.path());
    ASSERT_EQ(lock.TryLock(), TDataFolderLock::TResult::Locked);
    EXPECT_EQ(testsupport::readBytes(file), QByteArray::number(QCoreApplication::applicationPid()) + '\n');
    EXPECT_EQ(QFileInfo(file).permissions() & 0x0077, 0);

    TDataFolderLock nowhere(dir.filePath(QStringLiteral("absent")));
    EXPECT_EQ(nowhere.TryLock(), TDataFolderLock::TResult::Failed);
    EXPECT_FALSE(nowhere.ErrorString().isEmpty());
}
