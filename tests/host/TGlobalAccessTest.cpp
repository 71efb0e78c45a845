#include "tests/host/HostSession.h"

#include "host/services/TGlobalAccess.h"
#include "host/services/THostServices.h"
#include "host/services/TServiceFactory.h"
#include "host/services/files/THostKey.h"

#include "shell/intf/HostIntf.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>

namespace {

using TGlobalAccessTest = HostSession;

mode_t permissionsOf(const QString& fileName)
{
    struct stat st
    {
    };
    if (::stat(QFile::encodeName(fileName).constData(), &st) != 0)
        return 0;
    return st.st_mode & 0777;
}

struct GetterCase
{
    const char* name;
    std::function<std::shared_ptr<IInterface>(IGlobalAccess&)> get;
};

void PrintTo(const GetterCase& c, std::ostream* os)
{
    *os << c.name;
}

const GetterCase getterCases[] = {
    {"DBAccess", [](IGlobalAccess& a) -> std::shared_ptr<IInterface> { return a.GetDBAccess(); }},
    {"UIService", [](IGlobalAccess& a) -> std::shared_ptr<IInterface> { return a.GetUIService(); }},
    {"CommonFunctions", [](IGlobalAccess& a) -> std::shared_ptr<IInterface> { return a.GetCommonFunctions(); }},
    {"PlatformManager", [](IGlobalAccess& a) -> std::shared_ptr<IInterface> { return a.GetPlatformManager(); }},
    {"AppEnvironment", [](IGlobalAccess& a) -> std::shared_ptr<IInterface> { return a.GetAppEnvironment(); }},
    {"SysConfig", [](IGlobalAccess& a) -> std::shared_ptr<IInterface> { return a.GetSysConfig(); }},
    {"UserConfig", [](IGlobalAccess& a) -> std::shared_ptr<IInterface> { return a.GetUserConfig(); }},
    {"DeclareInfoService", [](IGlobalAccess& a) -> std::shared_ptr<IInterface> { return a.GetDeclareInfoService(); }},
    {"DownloadService", [](IGlobalAccess& a) -> std::shared_ptr<IInterface> { return a.GetDownloadService(); }},
    {"HttpClient", [](IGlobalAccess& a) -> std::shared_ptr<IInterface> { return a.GetHttpClient(); }},
};

class TGlobalAccessGetter : public HostSession, public ::testing::WithParamInterface<GetterCase>
{
};

} // namespace

TEST_F(TGlobalAccessTest, AFreshFactoryCreatesItAndTheSameOneAfterARelease)
{
    auto factory = THostServices::instance().Factory();
    std::shared_ptr<IInterface> intf;
    ASSERT_TRUE(factory->CreateService(IGlobalAccess::IID.toString(), IGlobalAccess::IID, intf));
    auto created = Supports<IGlobalAccess>(intf);
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created.get(), static_cast<IGlobalAccess*>(access.get()));

    factory->RegisterService(IGlobalAccess::IID, intf);
    factory->ReleaseService(IGlobalAccess::IID);
    std::shared_ptr<IInterface> again;
    ASSERT_TRUE(factory->CreateService(IGlobalAccess::IID.toString(), IGlobalAccess::IID, again));
    EXPECT_EQ(again, intf);
}

TEST_F(TGlobalAccessTest, ANewSessionHasANewObject)
{
    std::weak_ptr<TGlobalAccess> first = access;
    Restart();
    EXPECT_TRUE(first.expired());
    EXPECT_NE(access, nullptr);
}

TEST_P(TGlobalAccessGetter, AnswersOneServiceEveryTime)
{
    const auto first = GetParam().get(*access);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GetParam().get(*access), first);
}

INSTANTIATE_TEST_SUITE_P(Table, TGlobalAccessGetter, ::testing::ValuesIn(getterCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TGlobalAccessTest, NoCompanyRecordUntilTheHostGivesOne)
{
    // A global access on its own has no company records; the host session gives it its store's.
    TGlobalAccess bare(dir.path(), nullptr);
    EXPECT_EQ(bare.GetCurrentCompany(), nullptr);
    EXPECT_EQ(bare.NewKjywrInfo(), nullptr);
    int asked = 0;
    bare.SetKjywrInfoCreator([&] {
        ++asked;
        return std::shared_ptr<IKjywrInfo>();
    });
    bare.NewKjywrInfo();
    bare.NewKjywrInfo();
    EXPECT_EQ(asked, 2);

    EXPECT_EQ(access->GetCurrentCompany(), nullptr);
    const auto blank = access->NewKjywrInfo();
    ASSERT_NE(blank, nullptr) << "the session's records are the company store's";
    EXPECT_EQ(blank->GetId(), 0) << "blank: not stored yet";
    EXPECT_NE(blank, access->NewKjywrInfo()) << "a new record on every call";
}

TEST_F(TGlobalAccessTest, CallModeIsTheHostsText)
{
    EXPECT_TRUE(access->GetCallMode().isEmpty());
    access->SetCallMode(QStringLiteral("3"));
    EXPECT_EQ(access->GetCallMode(), QStringLiteral("3"));
}

TEST_F(TGlobalAccessTest, CryptKeyIsMadeOnceKeptPrivateAndNeverLogged)
{
    const QString keyFile = THostKey::fileNameIn(dir.path());
    EXPECT_FALSE(QFile::exists(keyFile));
    const QString key = access->GetCryptKey();
    static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{64}$"));
    EXPECT_TRUE(hex.match(key).hasMatch()) << "key of " << key.size() << " characters";
    EXPECT_EQ(permissionsOf(keyFile), 0600u);
    EXPECT_EQ(access->GetCryptKey(), key);

    Restart();
    EXPECT_EQ(access->GetCryptKey(), key) << "a new session made a new key";
    QDir other(dir.filePath(QStringLiteral("other")));
    Restart(other.path());
    EXPECT_NE(access->GetCryptKey(), key) << "two installations share a key";

    QStringList holders = filesContaining(key.toLatin1());
    holders.removeAll(keyFile);
    EXPECT_TRUE(holders.isEmpty()) << holders.join(QLatin1Char(' ')).toStdString();
}

TEST_F(TGlobalAccessTest, ADamagedKeyFileIsLeftAloneAndReported)
{
    const QString keyFile = THostKey::fileNameIn(dir.path());
    QFile f(keyFile);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a key\n");
    f.close();
    EXPECT_TRUE(access->GetCryptKey().isEmpty());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("not a key\n"));
    EXPECT_EQ(permissionsOf(keyFile), 0600u);
    QFile log(THostServices::instance().LogFile());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("[TGlobalAccess.GetCryptKey] the key file"));
}

TEST_F(TGlobalAccessTest, AKeyFileOthersCouldReadIsTightened)
{
    const QString key = access->GetCryptKey();
    const QString keyFile = THostKey::fileNameIn(dir.path());
    ASSERT_EQ(::chmod(QFile::encodeName(keyFile).constData(), 0644), 0);
    Restart();
    EXPECT_EQ(access->GetCryptKey(), key);
    EXPECT_EQ(permissionsOf(keyFile), 0600u);
}
