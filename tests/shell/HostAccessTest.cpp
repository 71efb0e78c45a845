#include "shell/HostAccess.h"

#include "shell/Exception.h"

#include "host/services/TServiceFactory.h"
#include "tests/common/TestHost.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

using testsupport::TestHost;

namespace {

class TTestCodeDictionary : public TInterfacedObject<ICodeDictionary>
{
public:
    std::shared_ptr<IInterface> GetIdTypeDict() override { return shared_from_this(); }
    std::shared_ptr<IInterface> GetWageDict() override { return nullptr; }
    std::shared_ptr<IInterface> GetRegionDict() override { return nullptr; }
};

// Global access whose current-company operation raises: the substitute never does.
class TRaisingGlobalAccess : public TInterfacedObject<IGlobalAccess>
{
public:
    std::shared_ptr<IDBAccess> GetDBAccess() override { return nullptr; }
    std::shared_ptr<IUIService> GetUIService() override { return nullptr; }
    std::shared_ptr<ICommonFunctions> GetCommonFunctions() override { return nullptr; }
    std::shared_ptr<IPlatformManager> GetPlatformManager() override { return nullptr; }
    std::shared_ptr<IKjywrInfo> GetCurrentCompany() override { throw Exception(QStringLiteral("no company entered")); }
    std::shared_ptr<IAppEnvironment> GetAppEnvironment() override { return nullptr; }
    std::shared_ptr<ISysConfig> GetSysConfig() override { return nullptr; }
    std::shared_ptr<IUserConfig> GetUserConfig() override { return nullptr; }
    std::shared_ptr<IDeclareInfoService> GetDeclareInfoService() override { return nullptr; }
    std::shared_ptr<IDownloadService> GetDownloadService() override { return nullptr; }
    std::shared_ptr<IHttpClient> GetHttpClient() override { return nullptr; }
    std::shared_ptr<IKjywrInfo> NewKjywrInfo() override { return nullptr; }
    QString GetCryptKey() override { return {}; }
    QString GetCallMode() override { return {}; }
};

struct GetterCase
{
    const char* name;
    TGUID iid;
    std::function<bool()> call; // true when a service came back
    bool raises;
    const char* text;
    const char* tag;
};

void PrintTo(const GetterCase& c, std::ostream* os)
{
    *os << c.name;
}

template <class F>
std::function<bool()> callOf(F f)
{
    return [f] { return f() != nullptr; };
}

const GetterCase getterCases[] = {
    {"GlobalAccess", IGlobalAccess::IID, callOf(GetGlobalAccess), true, "创建全局访问接口失败！", ""},
    {"CodeDictionary", ICodeDictionary::IID, callOf(GetCodeDictionary), true, "创建编码字典访问接口失败！", ""},
    {"KjywrInfoManager", IKjywrInfoManager::IID, callOf(GetKjywrInfoManager), false, "创建扣缴义务人信息管理接口失败！", "[TKjywrInfoManager]"},
    {"KPRXManager", IKPRXManager::IID, callOf(GetKPRXManager), false, "创建打扣代缴系统管理接口失败！", "[KPRXManager]"},
    {"KPRXCompanyManager", IKPRXCompanyManager::IID, callOf(GetKPRXCompanyManager), false, "创建代扣代缴系统管理接口失败！", "[KPRXCompanyManager]"},
    {"CZYManager", ICZYManager::IID, callOf(GetCZYManager), false, "创建操作员信息管理单元出错。", "[ICZYManager]"},
    {"SHCAManager", ISHCAManager::IID, callOf(GetSHCAManager), false, "创建上海CA管理接口失败！", "[SHCAManager]"},
    {"IdentityVerification", IIdentityVerification::IID, callOf(IdentityVerificationService), false, "创建身份验证服务接口失败！",
     "[IdentityVerification]"},
};

class HostGetterRefused : public ::testing::TestWithParam<GetterCase>
{
};

} // namespace

TEST_P(HostGetterRefused, RaisesOrLogsItsOwnText)
{
    const auto& c = GetParam();
    for (bool linked : {true, false}) {
        TestHost host;
        ClearHostInterfaceCache();
        // The host refuses: it has nothing to create the service from.
        host.factory()->SetCreator(c.iid, {});
        std::optional<testsupport::NoServiceLibrary> unlinked;
        if (!linked)
            unlinked.emplace();
        if (c.raises) {
            try {
                c.call();
                ADD_FAILURE() << "no exception";
            } catch (const Exception& e) {
                EXPECT_EQ(e.message(), QString::fromUtf8(c.text));
            }
            EXPECT_TRUE(host.logLines().isEmpty());
        } else {
            EXPECT_FALSE(c.call());
            // Unlinked, the module writes nothing at all.
            const QStringList expected = linked ? QStringList{QStringLiteral("ERROR ") + QString::fromUtf8(c.tag)
                                                              + QString::fromUtf8(c.text)}
                                                : QStringList{};
            EXPECT_EQ(host.logLines(), expected) << (linked ? "linked" : "unlinked");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, HostGetterRefused, ::testing::ValuesIn(getterCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HostGetter, CreatesOnceRegistersItsCacheAndAsksNothingTheSecondTime)
{
    TestHost host;
    ClearHostInterfaceCache();
    int created = 0;
    host.factory()->SetCreator(ICodeDictionary::IID, [&] {
        ++created;
        return std::make_shared<TTestCodeDictionary>();
    });
    auto first = GetCodeDictionary();
    ASSERT_NE(first, nullptr);
    const QString guid = ICodeDictionary::IID.toString();
    EXPECT_EQ(host.factory()->Calls(),
              (QStringList{QStringLiteral("GetService ") + guid, QStringLiteral("CreateService ") + guid,
                           QStringLiteral("RegisterService ") + guid, QStringLiteral("IsInterfaceVarRegistered"),
                           QStringLiteral("RegisterInterfaceVar")}));
    host.factory()->ClearCalls();
    EXPECT_EQ(GetCodeDictionary(), first);
    EXPECT_TRUE(host.factory()->Calls().isEmpty());
    EXPECT_EQ(created, 1);
    // The cache holds no reference: the host's registration and ours are the only owners.
    EXPECT_EQ(first.use_count(), 2);
}

TEST(HostGetter, AnInstanceTheHostHoldsIsTakenNotCreated)
{
    TestHost host;
    ClearHostInterfaceCache();
    auto existing = std::make_shared<TTestCodeDictionary>();
    host.factory()->RegisterService(ICodeDictionary::IID, existing);
    host.factory()->SetCreator(ICodeDictionary::IID, [] { return std::make_shared<TTestCodeDictionary>(); });
    host.factory()->ClearCalls();
    EXPECT_EQ(GetCodeDictionary().get(), static_cast<ICodeDictionary*>(existing.get()));
    const QStringList calls = host.factory()->Calls();
    EXPECT_FALSE(calls.contains(QStringLiteral("CreateService ") + ICodeDictionary::IID.toString()));
    EXPECT_EQ(calls.count(QStringLiteral("RegisterInterfaceVar")), 1);
}

TEST(HostGetter, AServiceTheHostDropsIsObtainedAgain)
{
    TestHost host;
    ClearHostInterfaceCache();
    host.factory()->SetCreator(ICodeDictionary::IID, [] { return std::make_shared<TTestCodeDictionary>(); });
    std::weak_ptr<ICodeDictionary> first = GetCodeDictionary();
    host.factory()->ReleaseService(ICodeDictionary::IID);
    EXPECT_TRUE(first.expired()) << "the module kept the dropped service alive";
    host.factory()->ClearCalls();
    auto second = GetCodeDictionary();
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(host.factory()->Calls().contains(QStringLiteral("CreateService ") + ICodeDictionary::IID.toString()));
    // Registered already: asked, not registered again.
    EXPECT_FALSE(host.factory()->Calls().contains(QStringLiteral("RegisterInterfaceVar")));
}

TEST(HostGetter, AWorkerReadsTheCacheWhileTheHostDropsTheService)
{
    TestHost host;
    ClearHostInterfaceCache();
    host.factory()->SetCreator(ICodeDictionary::IID, [] { return std::make_shared<TTestCodeDictionary>(); });
    ASSERT_NE(GetCodeDictionary(), nullptr);
    std::atomic<bool> stop{false};
    std::atomic<int> reads{0};
    std::thread worker([&] {
        while (!stop) {
            // The worker only reads: the GUI thread obtained the service first.
            if (auto d = GetCodeDictionary())
                d->GetIdTypeDict();
            ++reads;
        }
    });
    // At least 200 drops, and on until the worker has read during them (a loaded machine may give
    // it no turn at first); bounded, so a worker that never runs fails instead of hanging.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (int i = 0; i < 200 || (reads < 100 && std::chrono::steady_clock::now() < deadline); ++i) {
        host.factory()->ReleaseService(ICodeDictionary::IID);
        ASSERT_NE(GetCodeDictionary(), nullptr);
    }
    stop = true;
    worker.join();
    EXPECT_GT(reads.load(), 0);
}

TEST(HostGetter, CurrentCompanyIsEmptyWhenTheHostRaises)
{
    TestHost host;
    ClearHostInterfaceCache();
    host.factory()->SetCreator(IGlobalAccess::IID, [] { return std::make_shared<TRaisingGlobalAccess>(); });
    EXPECT_EQ(GetCurrentCompany(), nullptr);
    EXPECT_TRUE(host.logLines().isEmpty());
}

TEST(HostGetter, NewErrorInfoComesFromTheHostFunctionFetchedOnce)
{
    TestHost host;
    ClearHostInterfaceCache();
    auto a = NewErrorInfo();
    auto b = NewErrorInfo();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    a->SetError(-1, QStringLiteral("失败"));
    EXPECT_EQ(a->GetMessage(), QStringLiteral("失败"));
    EXPECT_TRUE(b->GetMessage().isEmpty());
    EXPECT_EQ(host.factory()->Calls().count(QStringLiteral("GetProcAddressByName NewErrorInfo")), 1);
}
