#include "tests/common/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Texts and file names are UTF-8 whatever the machine's locale.
    if (qEnvironmentVariableIsEmpty("LANG"))
        qputenv("LANG", "C.UTF-8");
    // A test that forgets its own folder still cannot reach the user's: home and the XDG folders
    // are a temporary folder of this run, removed at its end.
    QTemporaryDir home(QDir(QDir::tempPath()).filePath(QStringLiteral("qvtest-home-XXXXXX")));
    if (!home.isValid())
        return 1;
    const QDir homeDir(home.path());
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_DATA_HOME", QFile::encodeName(homeDir.filePath(QStringLiteral(".local/share"))));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(homeDir.filePath(QStringLiteral(".config"))));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(homeDir.filePath(QStringLiteral(".cache"))));
    qputenv("XDG_STATE_HOME", QFile::encodeName(homeDir.filePath(QStringLiteral(".local/state"))));
    int rc = 0;
    {
        QApplication app(argc, argv);
        testsupport::installFontSubstitution();
        ::testing::InitGoogleTest(&argc, argv);
        testsupport::installCleanStart();
        rc = RUN_ALL_TESTS();
    }
    return rc;
}
