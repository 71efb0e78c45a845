#include "platform/Library.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

int inTheProgram()
{
    return 1;
}

// Restores the current folder however the test ends.
struct TCurrentFolder
{
    explicit TCurrentFolder(const QString& folder)
        : previous(QDir::currentPath())
    {
        EXPECT_TRUE(QDir::setCurrent(folder));
    }
    ~TCurrentFolder() { QDir::setCurrent(previous); }
    QString previous;
};

} // namespace

TEST(Library, ModuleFileNameIsTheAbsolutePathOfTheFileHoldingTheCode)
{
    const QString bin = QCoreApplication::applicationDirPath();
    QTemporaryDir elsewhere;
    TCurrentFolder moved(elsewhere.path());

    const QString platformFile = platform::ModuleFileName(reinterpret_cast<const void*>(&platform::LoadLibrary));
    EXPECT_TRUE(QFileInfo(platformFile).isAbsolute()) << platformFile.toStdString();
    EXPECT_EQ(platformFile, QDir(bin).filePath(QStringLiteral("libqvplatform.so")));

    const QString programFile = platform::ModuleFileName(reinterpret_cast<const void*>(&inTheProgram));
    EXPECT_EQ(programFile, QCoreApplication::applicationFilePath());
}

TEST(Library, ALibraryLoadedByARelativeNameKeepsItsFileNameAfterTheFolderChanges)
{
    const QString bin = QCoreApplication::applicationDirPath();
    HMODULE module = nullptr;
    {
        TCurrentFolder atBin(bin);
        module = platform::LoadLibrary(QStringLiteral("Modules/libCorvane.so"));
    }
    ASSERT_NE(module, nullptr) << platform::LastLibraryError().toStdString();
    QTemporaryDir elsewhere;
    TCurrentFolder moved(elsewhere.path());
    void* exported = platform::GetProcAddress(module, "CACommonCheck");
    ASSERT_NE(exported, nullptr);
    EXPECT_EQ(platform::ModuleFileName(exported), QDir(bin).filePath(QStringLiteral("Modules/libCorvane.so")));
    EXPECT_TRUE(platform::FreeLibrary(module));
}
