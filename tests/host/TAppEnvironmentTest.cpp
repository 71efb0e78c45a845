#include "tests/host/HostSession.h"

#include "host/services/TGlobalAccess.h"
#include "host/services/config/TAppEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>

namespace {

using TAppEnvironmentTest = HostSession;

struct FolderCase
{
    const char* name;
    std::function<QString(IAppEnvironment&)> get;
    const char* folder;
};

void PrintTo(const FolderCase& c, std::ostream* os)
{
    *os << c.name;
}

const FolderCase folderCases[] = {
    {"WorkDir", [](IAppEnvironment& e) { return e.GetWorkDir(); }, "Work"},
    {"ConfigDir", [](IAppEnvironment& e) { return e.GetConfigDir(); }, "Config"},
    {"ImageDir", [](IAppEnvironment& e) { return e.GetImageDir(); }, "Images"},
};

class TAppEnvironmentFolder : public HostSession, public ::testing::WithParamInterface<FolderCase>
{
};

} // namespace

TEST_P(TAppEnvironmentFolder, IsMadeUnderTheDataFolderOnFirstUseAndEndsWithASlash)
{
    const QString expected = QDir(dir.path()).filePath(QString::fromLatin1(GetParam().folder));
    EXPECT_FALSE(QFileInfo::exists(expected));
    const QString folder = GetParam().get(*access->GetAppEnvironment());
    EXPECT_EQ(folder, expected + QLatin1Char('/'));
    EXPECT_TRUE(QFileInfo(expected).isDir());
}

INSTANTIATE_TEST_SUITE_P(Table, TAppEnvironmentFolder, ::testing::ValuesIn(folderCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TAppEnvironmentTest, AppDirIsTheProgramsFolder)
{
    EXPECT_EQ(access->GetAppEnvironment()->GetAppDir(), QCoreApplication::applicationDirPath() + QLatin1Char('/'));
}

TEST_F(TAppEnvironmentTest, HostTextsAndSettings)
{
    auto env = access->AppEnvironment();
    EXPECT_EQ(env->GetProductCode(), QStringLiteral("QVHOST"));
    EXPECT_EQ(env->GetFileVersion(), QStringLiteral("3.1.0"));
    EXPECT_EQ(env->GetMainWindow(), HWND(0));
    EXPECT_TRUE(env->GetCurrentCompanyKey().isEmpty());
    EXPECT_TRUE(env->IsNewStyle());

    env->SetMainWindow(HWND(4711));
    env->SetCurrentCompanyKey(QStringLiteral("91310000MA1FL8XQ30"));
    env->SetNewStyle(false);
    EXPECT_EQ(env->GetMainWindow(), HWND(4711));
    EXPECT_EQ(env->GetCurrentCompanyKey(), QStringLiteral("91310000MA1FL8XQ30"));
    EXPECT_FALSE(env->IsNewStyle());
}

TEST_F(TAppEnvironmentTest, CompanySettingsAreKeptPerCompanyAcrossSessions)
{
    const QString a = QStringLiteral("91310000MA1FL8XQ30");
    const QString b = QStringLiteral("91330000MA27U0XG4K");
    access->GetAppEnvironment()->WriteCompanySetting(a, QStringLiteral("cryptType"), QStringLiteral("0013"));
    access->GetAppEnvironment()->WriteCompanySetting(b, QStringLiteral("cryptType"), QStringLiteral("0006"));
    access->GetAppEnvironment()->WriteCompanySetting(b, QStringLiteral("备注"), QStringLiteral("上海分公司"));

    Restart();
    auto env = access->AppEnvironment();
    EXPECT_EQ(env->ReadCompanySetting(a, QStringLiteral("cryptType")), QStringLiteral("0013"));
    EXPECT_EQ(env->ReadCompanySetting(b, QStringLiteral("cryptType")), QStringLiteral("0006"));
    EXPECT_EQ(env->ReadCompanySetting(b, QStringLiteral("备注")), QStringLiteral("上海分公司"));
    EXPECT_EQ(env->ReadCompanySetting(a, QStringLiteral("备注"), QStringLiteral("无")), QStringLiteral("无"));
    EXPECT_EQ(env->CompanySettingsFile(), QDir(dir.path()).filePath(QStringLiteral("Config/CompanySettings.ini")));
    QFile ini(env->CompanySettingsFile());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QByteArray text = ini.readAll();
    EXPECT_TRUE(text.contains("[" + a.toLatin1() + "]"));
    EXPECT_TRUE(text.contains(QStringLiteral("上海分公司").toUtf8())) << text.toStdString();
}
