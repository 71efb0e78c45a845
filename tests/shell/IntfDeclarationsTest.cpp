#include "shell/intf/HostIntf.h"

#include <gtest/gtest.h>

#include <set>
#include <type_traits>
#include <vector>

namespace {

// Parent and GUID presence of each declaration, checked at compile time.
template <class I, class P, bool HasGuid>
constexpr bool declaredAs()
{
    return std::is_same_v<typename I::Parent, P> && std::is_base_of_v<P, I> && I::IID.isNull() != HasGuid;
}

static_assert(declaredAs<IAppEnvironment, IInterface, false>());
static_assert(declaredAs<IAppManager, IInterface, true>());
static_assert(declaredAs<IBaseGlobalVar, IInterface, true>());
static_assert(declaredAs<IBusinessObject, IInterface, true>());
static_assert(declaredAs<ICACommonCheck, IInterface, true>());
static_assert(declaredAs<ICodeDictionary, IInterface, true>());
static_assert(declaredAs<ICommonFunctions, IInterface, false>());
static_assert(declaredAs<ICompanyInterface, IInterface, true>());
static_assert(declaredAs<ICZYManager, IBusinessObject, true>());
static_assert(declaredAs<IDBAccess, IInterface, false>());
static_assert(declaredAs<IDBCommand, IInterface, false>());
static_assert(declaredAs<IDBField, IInterface, false>());
static_assert(declaredAs<IDBFields, IInterface, false>());
static_assert(declaredAs<IDBMechanism, IDBObject, true>());
static_assert(declaredAs<IDBObject, IInterface, true>());
static_assert(declaredAs<IDBQuery, IInterface, false>());
static_assert(declaredAs<IDebugger, IInterface, true>());
static_assert(declaredAs<IDeclareInfo, IBusinessObject, true>());
static_assert(declaredAs<IDeclareInfos, ISortItems, true>());
static_assert(declaredAs<IDeclareInfoService, IInterface, false>());
static_assert(declaredAs<IDownloadEntry, IInterface, false>());
static_assert(declaredAs<IDownloadFile, IInterface, false>());
static_assert(declaredAs<IDownloadFileList, IInterface, false>());
static_assert(declaredAs<IDownloadParams, IInterface, false>());
static_assert(declaredAs<IDownloadResult, IInterface, false>());
static_assert(declaredAs<IDownloadService, IInterface, false>());
static_assert(declaredAs<IDownloadTask, IInterface, false>());
static_assert(declaredAs<IErrorInfo, IInterface, true>());
static_assert(declaredAs<IFileViewer, IInterface, false>());
static_assert(declaredAs<IGlobalAccess, IInterface, true>());
static_assert(declaredAs<IGlobalVarList, IInterface, false>());
static_assert(declaredAs<IHttpClient, IInterface, true>());
static_assert(declaredAs<IHttpHead, IInterface, true>());
static_assert(declaredAs<IHttpParams, IInterface, false>());
static_assert(declaredAs<IHttpResponse, IInterface, false>());
static_assert(declaredAs<IIdentityParam, IInterface, false>());
static_assert(declaredAs<IIdentityVerification, IInterface, true>());
static_assert(declaredAs<IItems, IInterface, true>());
static_assert(declaredAs<IKjywrInfo, IBusinessObject, true>());
static_assert(declaredAs<IKjywrInfoManager, IInterface, true>());
static_assert(declaredAs<IKjywrInfos, IItems, true>());
static_assert(declaredAs<IKPRXCheckHandler, IInterface, false>());
static_assert(declaredAs<IKPRXCompanyInfo, IInterface, false>());
static_assert(declaredAs<IKPRXCompanyManager, IInterface, true>());
static_assert(declaredAs<IKPRXManager, IAppManager, true>());
static_assert(declaredAs<IKPRXRegInfo, IInterface, true>());
static_assert(declaredAs<IKPRXTicketInfo, IInterface, false>());
static_assert(declaredAs<IListFactory, IInterface, false>());
static_assert(declaredAs<IMutilSelector, IInterface, false>());
static_assert(declaredAs<INamedList, IInterface, true>());
static_assert(declaredAs<IPlatformManager, IInterface, true>());
static_assert(declaredAs<ISBInfo, IBaseGlobalVar, true>());
static_assert(declaredAs<ISecurityInfo, IInterface, false>());
static_assert(declaredAs<IServiceFactory, IInterface, true>());
static_assert(declaredAs<ISHCAManager, IInterface, true>());
static_assert(declaredAs<ISortItems, IItems, true>());
static_assert(declaredAs<IStringList, IInterface, true>());
static_assert(declaredAs<ISysConfig, IBaseGlobalVar, true>());
static_assert(declaredAs<IUIService, IInterface, true>());
static_assert(declaredAs<IUserConfig, IInterface, false>());

// Our own declarations, for host objects the module reaches by type.
static_assert(declaredAs<IMessageService, IInterface, false>());
static_assert(declaredAs<ICodeDict, IInterface, false>());
static_assert(declaredAs<IRegionDict, IInterface, false>());
static_assert(declaredAs<IWageDict, IInterface, false>());
static_assert(declaredAs<IServiceAddress, IInterface, false>());
static_assert(declaredAs<IServiceAddressEntry, IInterface, false>());
static_assert(declaredAs<IProxyInfo, IInterface, false>());

struct GuidRow
{
    const char* name;
    TGUID iid;
    const char* text;
};

const std::vector<GuidRow>& guidRows()
{
    static const std::vector<GuidRow> rows{
        {"IAppManager", IAppManager::IID, "{A027BC1A-098B-4C80-AD9E-6E4A89B67E79}"},
        {"IBaseGlobalVar", IBaseGlobalVar::IID, "{C37BA75E-5542-4640-9DF1-A5D237A07273}"},
        {"IBusinessObject", IBusinessObject::IID, "{925E9B5F-73A0-40C5-BA2A-36DFC8282801}"},
        {"ICACommonCheck", ICACommonCheck::IID, "{27B45DAA-CAEA-418F-8A2D-D5BB401667AB}"},
        {"ICodeDictionary", ICodeDictionary::IID, "{5E66734C-D7F6-412E-BB11-75A736E78733}"},
        {"ICompanyInterface", ICompanyInterface::IID, "{41EC0904-01B3-4091-BB13-B60C984B0E51}"},
        {"ICZYManager", ICZYManager::IID, "{847FD422-DE46-450E-AED2-368BF7E2837E}"},
        {"IDBMechanism", IDBMechanism::IID, "{0A375635-B6CB-4859-8E08-AD839F88BF38}"},
        {"IDBObject", IDBObject::IID, "{55873A85-864C-407D-9755-0702B5FC0F38}"},
        {"IDebugger", IDebugger::IID, "{58D16229-D65F-4693-BEA3-29BD8E9ECAD9}"},
        {"IDeclareInfo", IDeclareInfo::IID, "{FC769854-76BD-4AFD-B9B9-02DD6DE4E9D3}"},
        {"IDeclareInfos", IDeclareInfos::IID, "{30ADC36B-B6BC-434E-AE9E-FAE9E602C732}"},
        {"IErrorInfo", IErrorInfo::IID, "{47E59546-745A-4695-BB19-1B2166794D00}"},
        {"IGlobalAccess", IGlobalAccess::IID, "{5C139B2E-E55D-406F-918F-31B4A9740291}"},
        {"IHttpClient", IHttpClient::IID, "{B090CDDC-4970-4487-9A80-11BCEC534A97}"},
        {"IHttpHead", IHttpHead::IID, "{22EF3F54-EA63-43F8-8D7E-41DDE022FA0A}"},
        {"IIdentityVerification", IIdentityVerification::IID, "{130938BC-8308-4043-84CE-E8C94D1CC504}"},
        {"IItems", IItems::IID, "{0D9245BA-BE8E-4BD3-A675-9062D92C523F}"},
        {"IKjywrInfo", IKjywrInfo::IID, "{95A8C451-12D2-479B-B6A8-9ADED215A301}"},
        {"IKjywrInfoManager", IKjywrInfoManager::IID, "{B87C6B38-FDDC-4316-9C4F-FBF0D438FEB0}"},
        {"IKjywrInfos", IKjywrInfos::IID, "{05856CE9-1A45-47B5-8A97-F050A576687E}"},
        {"IKPRXCompanyManager", IKPRXCompanyManager::IID, "{D68E0B5B-4805-4120-9E24-DFAF1E6903EA}"},
        {"IKPRXManager", IKPRXManager::IID, "{0D711BC9-FEB6-4550-BCF1-40AB1FDAAFE9}"},
        {"IKPRXRegInfo", IKPRXRegInfo::IID, "{0B034A75-814B-404A-A573-C72EE026C9F1}"},
        {"INamedList", INamedList::IID, "{DAAF2DC9-09E7-462B-BCA1-57FA6F17A338}"},
        {"IPlatformManager", IPlatformManager::IID, "{644D3FE1-3F3E-47E4-A51C-8FC1179C5494}"},
        {"ISBInfo", ISBInfo::IID, "{B88D78E5-4778-4F46-A6F5-DC1F1CDA4FAC}"},
        {"IServiceFactory", IServiceFactory::IID, "{B822F3A3-8EEF-4176-A790-35A9112982E5}"},
        {"ISHCAManager", ISHCAManager::IID, "{8D2B8DD8-3DC9-4414-B137-7CB7C4674727}"},
        {"ISortItems", ISortItems::IID, "{0A261F8C-0688-483D-AEB8-B6F201F4B1FB}"},
        {"IStringList", IStringList::IID, "{DBC68D88-251C-4907-AD2F-C62FB2E13328}"},
        {"ISysConfig", ISysConfig::IID, "{78F170DC-039B-4138-81F8-60DEF3FD51E0}"},
        {"IUIService", IUIService::IID, "{48E1C55B-0026-4FB0-9DCB-174156FD2DF5}"},
    };
    return rows;
}

TEST(HostIntf, GuidsReadAsTheirBracedTexts)
{
    for (const GuidRow& row : guidRows()) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.iid.toString().toStdString(), row.text);
        EXPECT_TRUE(TGUID::fromString(QString::fromLatin1(row.text)) == row.iid);
    }
}

TEST(HostIntf, GuidsAreDistinct)
{
    std::set<QString> seen{IInterface::IID.toString()};
    for (const GuidRow& row : guidRows())
        EXPECT_TRUE(seen.insert(row.iid.toString()).second) << row.name << " repeats " << row.text;
}

class DeclareInfosStub : public TInterfacedObject<IDeclareInfos>
{
public:
    std::shared_ptr<IDeclareInfo> GetItem(qint32) override { return nullptr; }
    void Clear() override { }
    qint32 IndexOfCompany(qint32) override { return -1; }
};

class KjywrInfosStub : public TInterfacedObject<IKjywrInfos>
{
public:
    qint32 Count() override { return 0; }
    std::shared_ptr<IKjywrInfo> GetItem(qint32) override { return nullptr; }
    void Clear() override { }
    void Add(const std::shared_ptr<IKjywrInfo>&) override { }
};

class SBInfoStub : public TInterfacedObject<ISBInfo>
{
};

class DBMechanismStub : public TInterfacedObject<IDBMechanism>
{
};

// One object behind two unrelated interfaces, one of them without a GUID.
class RegionDictStub : public TInterfacedObject<IRegionDict, IMessageService>
{
public:
    QString GetRegionName(const QString&) override { return QString(); }
};

struct QueryRow
{
    const char* what;
    std::shared_ptr<IInterface> object;
    TGUID iid;
    bool answers;
};

TEST(HostIntf, QueryInterfaceAnswersForParentsOnly)
{
    const std::shared_ptr<IInterface> declareInfos = std::make_shared<DeclareInfosStub>();
    const std::shared_ptr<IInterface> kjywrInfos = std::make_shared<KjywrInfosStub>();
    const std::shared_ptr<IInterface> sbInfo = std::make_shared<SBInfoStub>();
    const std::shared_ptr<IInterface> dbMechanism = std::make_shared<DBMechanismStub>();
    const std::shared_ptr<IInterface> regionDict = std::make_shared<RegionDictStub>();
    const std::vector<QueryRow> rows{
        {"declaration list as itself", declareInfos, IDeclareInfos::IID, true},
        {"declaration list as sorted list", declareInfos, ISortItems::IID, true},
        {"declaration list as list", declareInfos, IItems::IID, true},
        {"declaration list as base interface", declareInfos, IInterface::IID, true},
        {"declaration list as company list", declareInfos, IKjywrInfos::IID, false},
        {"declaration list as declaration", declareInfos, IDeclareInfo::IID, false},
        {"company list as list", kjywrInfos, IItems::IID, true},
        {"company list as sorted list", kjywrInfos, ISortItems::IID, false},
        {"company list as company", kjywrInfos, IKjywrInfo::IID, false},
        {"declaration data as global values", sbInfo, IBaseGlobalVar::IID, true},
        {"declaration data as system configuration", sbInfo, ISysConfig::IID, false},
        {"database mechanism as database object", dbMechanism, IDBObject::IID, true},
        {"database mechanism as business object", dbMechanism, IBusinessObject::IID, false},
        {"interface without GUID asked by null GUID", regionDict, TGUID{}, false},
        {"interface without GUID as base interface", regionDict, IInterface::IID, true},
    };
    for (const QueryRow& row : rows) {
        SCOPED_TRACE(row.what);
        const std::shared_ptr<IInterface> answer = row.object->QueryInterface(row.iid);
        EXPECT_EQ(answer != nullptr, row.answers);
        if (answer) {
            EXPECT_EQ(answer.get(), row.object.get());
        }
    }
}

TEST(HostIntf, SupportsWalksParentsAndTypes)
{
    const std::shared_ptr<IInterface> declareInfos = std::make_shared<DeclareInfosStub>();
    EXPECT_TRUE(Supports<IItems>(declareInfos));
    EXPECT_TRUE(Supports<ISortItems>(declareInfos));
    EXPECT_TRUE(Supports<IDeclareInfos>(Supports<IItems>(declareInfos)));
    EXPECT_FALSE(Supports<IKjywrInfos>(declareInfos));

    // Dictionaries come back as plain interfaces and have no GUID: they are found by type.
    const std::shared_ptr<IInterface> dict = std::make_shared<RegionDictStub>();
    EXPECT_TRUE(Supports<IRegionDict>(dict));
    EXPECT_TRUE(Supports<IMessageService>(Supports<IRegionDict>(dict)));
    EXPECT_FALSE(Supports<IWageDict>(dict));
    EXPECT_FALSE(Supports<ICodeDict>(dict));
    EXPECT_FALSE(Supports<IRegionDict>(nullptr));
}

} // namespace
