/*
 * Checks that the host services, configured without a folder, choose one below the system's
 * temporary folder and write their log there, and that the test process itself runs with a
 * temporary home, so the user's own data stays untouched.
 */
#include "host/services/THostServices.h"
#include "host/services/TDebugger.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <gtest/gtest.h>

TEST(THostServices, WithoutAFolderTheServicesWriteIntoATemporaryOneOfTheirOwn)
{
    auto& host = THostServices::instance();
    host.Reset();
    host.Configure(QString());
    const QString folder = host.DataFolder();
    const QString userData = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    EXPECT_FALSE(folder.startsWith(userData)) << folder.toStdString();
    EXPECT_TRUE(folder.startsWith(QDir::tempPath())) << folder.toStdString();
    EXPECT_EQ(host.DataFolder(), folder) << "one folder for the whole process";

    // The folder's name alone proves little, so a line is written and the two checks below look at
    // where the log really lands.
    host.Debugger()->WriteHostLine(QStringLiteral("a line"));
    EXPECT_TRUE(QFile::exists(QDir(folder).filePath(QStringLiteral("qvhost.log"))));
    EXPECT_FALSE(QFileInfo::exists(QDir(userData).filePath(QStringLiteral("qvhost/qvhost.log"))));
    host.Reset();
}

TEST(TestRun, HomeAndDataFoldersAreTemporary)
{
    // The shared test main keeps every test away from the user's own folders.
    EXPECT_TRUE(QDir::homePath().startsWith(QDir::tempPath())) << QDir::homePath().toStdString();
    EXPECT_TRUE(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation).startsWith(QDir::homePath()));
    EXPECT_TRUE(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation).startsWith(QDir::homePath()));
}
