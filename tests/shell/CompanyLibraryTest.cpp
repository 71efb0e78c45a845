#include "shell/CompanyLibrary.h"

#include "tests/common/TestHost.h"
#include "tests/common/TestSupport.h"

#include "shell/intf/f_CACheckInterface.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using CompanyLib::CompanyLibraryPath;
using CompanyLib::TCompanyMgr;

namespace {
void touch(const QString& file)
{
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}
} // namespace

TEST(CompanyLibrary, PrefersTheModuleLibraryThenTheCompanyLibrary)
{
    QTemporaryDir dir;
    const QDir folder(dir.path());
    EXPECT_EQ(CompanyLibraryPath(dir.path()), folder.filePath(QStringLiteral("Modules/libCorvane.so")))
        << "neither present: the company library's name, loaded only if it appears";
    touch(folder.filePath(QStringLiteral("Modules/libCorvane.so")));
    EXPECT_EQ(CompanyLibraryPath(dir.path()), folder.filePath(QStringLiteral("Modules/libCorvane.so")));
    touch(folder.filePath(QStringLiteral("Modules/libKVModules.so")));
    EXPECT_EQ(CompanyLibraryPath(dir.path()), folder.filePath(QStringLiteral("Modules/libKVModules.so")));
}

TEST(CompanyLibrary, AMissingLibraryBindsNothingAndStaysSilent)
{
    QTemporaryDir dir;
    TCompanyMgr lib(QDir(dir.path()).filePath(QStringLiteral("Modules/libCorvane.so")));
    EXPECT_EQ(lib.Handle(), nullptr);
    EXPECT_EQ(lib.CACommonCheck, nullptr);
    lib.LoadDll();
    EXPECT_EQ(lib.Handle(), nullptr);
}

TEST(CompanyLibrary, BindsTheExportsTheLibraryHas)
{
    const QString file = QDir(testsupport::binaryDir()).filePath(QStringLiteral("Modules/libCorvane.so"));
    ASSERT_TRUE(QFile::exists(file));
    TCompanyMgr lib(file);
    ASSERT_NE(lib.Handle(), nullptr);
    EXPECT_NE(lib.CACommonCheck, nullptr);
    EXPECT_NE(lib.FreeCACommonCheck, nullptr);
    EXPECT_EQ(lib.ChangeNsrsbh, nullptr) << "an export the library lacks stays empty";
    lib.FreeDll();
    EXPECT_EQ(lib.Handle(), nullptr);
    EXPECT_EQ(lib.CACommonCheck, nullptr) << "no export address outlives the library";
    EXPECT_EQ(lib.FreeCACommonCheck, nullptr);
}

TEST(CompanyLibrary, CheckObjectComesFromTheLibraryBesideTheProgram)
{
    testsupport::TestHost host;
    QDir(host.dataFolder()).mkpath(QStringLiteral("Config"));
    {
        QSettings ini(QDir(host.dataFolder()).filePath(QStringLiteral("Config/CACheck.ini")), QSettings::IniFormat);
        ini.setValue(QStringLiteral("CACheck/NeedCheck"), QStringList{QStringLiteral("91650100MA77XY1234")});
        ini.setValue(QStringLiteral("CACheck/Result"), 3);
        ini.setValue(QStringLiteral("CACheck/Message"), QStringLiteral("请插入证书"));
    }
    auto check = GetCACommonCheck();
    ASSERT_NE(check, nullptr);
    EXPECT_TRUE(check->NeedCheck(QStringLiteral("91650100MA77XY1234")));
    EXPECT_FALSE(check->NeedCheck(QStringLiteral("91110000000000000X")));
    QString msg;
    EXPECT_EQ(check->RunCheck(QStringLiteral("91650100MA77XY1234"), msg), 3);
    EXPECT_EQ(msg, QStringLiteral("请插入证书"));
    check.reset();
    FreeCompanyLibrary();
    EXPECT_EQ(CompanyLibrary().Handle() != nullptr, true) << "a new singleton loads the library again";
    FreeCompanyLibrary();
}

TEST(CompanyLibrary, IsFoundBesideTheModuleWhenTheCurrentFolderIsElsewhere)
{
    // A library in the current folder's Modules would win if the lookup used that folder.
    QTemporaryDir elsewhere;
    touch(QDir(elsewhere.path()).filePath(QStringLiteral("Modules/libKVModules.so")));
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));
    FreeCompanyLibrary();
    const QString expected = QDir(testsupport::binaryDir()).filePath(QStringLiteral("Modules/libCorvane.so"));
    EXPECT_EQ(CompanyLibrary().FileName(), expected);
    EXPECT_NE(CompanyLibrary().Handle(), nullptr);
    FreeCompanyLibrary();
    QDir::setCurrent(previous);
}
