#include "shell/HostAccess.h"

#include "shell/Exception.h"
#include "shell/ServiceLink.h"
#include "shell/TraceLog.h"

#include <atomic>
#include <mutex>
#include <vector>

namespace {

// On the heap, freed last by the module's stop: a process that exits with the module still loaded
// runs that stop after the static destructors, and the stop empties these first.
struct THostAccessState
{
    TInterfaceVar globalAccess, codeDictionary, kjywrInfoManager, kprxManager, kprxCompanyManager, czyManager,
        shcaManager, identityVerification;
    // The factories the variables were registered with: each is asked to forget them before the
    // module unloads, since their slots' control blocks are this library's code. Held weakly, so a
    // factory the host has already let go (a process exiting with the module loaded) is skipped.
    std::mutex factoriesLock;
    std::vector<std::weak_ptr<IServiceFactory>> factories;
};
THostAccessState* gState = new THostAccessState;
TInterfaceVar& gGlobalAccess = gState->globalAccess;
TInterfaceVar& gCodeDictionary = gState->codeDictionary;
TInterfaceVar& gKjywrInfoManager = gState->kjywrInfoManager;
TInterfaceVar& gKPRXManager = gState->kprxManager;
TInterfaceVar& gKPRXCompanyManager = gState->kprxCompanyManager;
TInterfaceVar& gCZYManager = gState->czyManager;
TInterfaceVar& gSHCAManager = gState->shcaManager;
TInterfaceVar& gIdentityVerification = gState->identityVerification;
std::atomic<void*> gNewErrorInfoProc{nullptr};

void rememberFactory(const std::shared_ptr<IServiceFactory>& factory)
{
    std::lock_guard guard(gState->factoriesLock);
    auto& known = gState->factories;
    std::erase_if(known, [](const auto& w) { return w.expired(); });
    for (const auto& w : known) {
        if (w.lock() == factory)
            return;
    }
    known.push_back(factory);
}

// Steps 1 to 7 of every top-level getter.
template <class T>
std::shared_ptr<T> obtainService(TInterfaceVar& cache, const QString& failure)
{
    if (auto cached = cache.as<T>())
        return cached;
    auto factory = GetServiceFactory();
    if (!factory)
        throw Exception(failure);
    std::shared_ptr<IInterface> intf = factory->GetService(T::IID);
    if (!intf) {
        if (!factory->CreateService(T::IID.toString(), T::IID, intf) || !intf)
            throw Exception(failure);
        factory->RegisterService(T::IID, intf);
    }
    auto typed = Supports<T>(intf);
    if (!typed)
        throw Exception(QStringLiteral("Interface not supported"));
    cache.set(typed);
    if (!factory->IsInterfaceVarRegistered(cache))
        factory->RegisterInterfaceVar(cache);
    rememberFactory(factory);
    return typed;
}

// Rows that log: the failure is written as the tag directly followed by the message.
template <class T>
std::shared_ptr<T> obtainLogged(TInterfaceVar& cache, const QString& failure, const char* tag)
{
    try {
        return obtainService<T>(cache, failure);
    } catch (const std::exception& e) {
        LogError(QLatin1String(tag) + ExceptionMessage(e));
        return nullptr;
    }
}

} // namespace

std::shared_ptr<IGlobalAccess> GetGlobalAccess()
{
    return obtainService<IGlobalAccess>(gGlobalAccess, QStringLiteral("创建全局访问接口失败！"));
}

std::shared_ptr<ICodeDictionary> GetCodeDictionary()
{
    return obtainService<ICodeDictionary>(gCodeDictionary, QStringLiteral("创建编码字典访问接口失败！"));
}

std::shared_ptr<IKjywrInfoManager> GetKjywrInfoManager()
{
    return obtainLogged<IKjywrInfoManager>(gKjywrInfoManager, QStringLiteral("创建扣缴义务人信息管理接口失败！"),
                                           "[TKjywrInfoManager]");
}

std::shared_ptr<IKPRXManager> GetKPRXManager()
{
    return obtainLogged<IKPRXManager>(gKPRXManager, QStringLiteral("创建打扣代缴系统管理接口失败！"), "[KPRXManager]");
}

std::shared_ptr<IKPRXCompanyManager> GetKPRXCompanyManager()
{
    return obtainLogged<IKPRXCompanyManager>(gKPRXCompanyManager, QStringLiteral("创建代扣代缴系统管理接口失败！"),
                                             "[KPRXCompanyManager]");
}

std::shared_ptr<ICZYManager> GetCZYManager()
{
    return obtainLogged<ICZYManager>(gCZYManager, QStringLiteral("创建操作员信息管理单元出错。"), "[ICZYManager]");
}

std::shared_ptr<ISHCAManager> GetSHCAManager()
{
    return obtainLogged<ISHCAManager>(gSHCAManager, QStringLiteral("创建上海CA管理接口失败！"), "[SHCAManager]");
}

std::shared_ptr<IIdentityVerification> IdentityVerificationService()
{
    return obtainLogged<IIdentityVerification>(gIdentityVerification, QStringLiteral("创建身份验证服务接口失败！"),
                                               "[IdentityVerification]");
}

std::shared_ptr<IDBAccess> GetDBAccess()
{
    return GetGlobalAccess()->GetDBAccess();
}

std::shared_ptr<IUIService> GetUIService()
{
    return GetGlobalAccess()->GetUIService();
}

std::shared_ptr<ICommonFunctions> GetCommonFunctions()
{
    return GetGlobalAccess()->GetCommonFunctions();
}

std::shared_ptr<IPlatformManager> GetPlatformManager()
{
    return GetGlobalAccess()->GetPlatformManager();
}

std::shared_ptr<IKjywrInfo> GetCurrentCompany()
{
    try {
        return GetGlobalAccess()->GetCurrentCompany();
    } catch (...) {
        return nullptr;
    }
}

std::shared_ptr<IAppEnvironment> GetAppEnvironment()
{
    return GetGlobalAccess()->GetAppEnvironment();
}

std::shared_ptr<ISysConfig> GetSysConfig()
{
    return GetGlobalAccess()->GetSysConfig();
}

std::shared_ptr<IUserConfig> GetUserConfig()
{
    return GetGlobalAccess()->GetUserConfig();
}

std::shared_ptr<IDeclareInfoService> GetDeclareInfoService()
{
    return GetGlobalAccess()->GetDeclareInfoService();
}

std::shared_ptr<IDownloadService> GetDownloadService()
{
    return GetGlobalAccess()->GetDownloadService();
}

std::shared_ptr<IHttpClient> GetHttpClient()
{
    return GetGlobalAccess()->GetHttpClient();
}

std::shared_ptr<IInterface> GetIdTypeDict()
{
    return GetCodeDictionary()->GetIdTypeDict();
}

std::shared_ptr<IInterface> GetWageDict()
{
    return GetCodeDictionary()->GetWageDict();
}

std::shared_ptr<IInterface> GetRegionDict()
{
    return GetCodeDictionary()->GetRegionDict();
}

std::shared_ptr<IErrorInfo> NewErrorInfo()
{
    std::shared_ptr<IErrorInfo> info;
    void* proc = gNewErrorInfoProc.load();
    if (!proc) {
        auto factory = GetServiceFactory();
        if (!factory)
            return info;
        proc = factory->GetProcAddressByName(QStringLiteral("NewErrorInfo"));
        if (!proc)
            return info;
        gNewErrorInfoProc = proc;
    }
    reinterpret_cast<TNewErrorInfoProc>(proc)(&info);
    return info;
}

void ClearHostInterfaceCache()
{
    TInterfaceVar* const vars[] = {
        &gGlobalAccess,       &gCodeDictionary, &gKjywrInfoManager, &gKPRXManager,
        &gKPRXCompanyManager, &gCZYManager,     &gSHCAManager,      &gIdentityVerification,
    };
    std::vector<std::weak_ptr<IServiceFactory>> factories;
    {
        std::lock_guard guard(gState->factoriesLock);
        factories.swap(gState->factories);
    }
    for (const auto& w : factories) {
        const auto factory = w.lock();
        if (!factory)
            continue;
        for (TInterfaceVar* var : vars) {
            try {
                factory->UnRegisterInterfaceVar(*var);
            } catch (...) {
                // Runs at unload: nothing may leave it.
            }
        }
    }
    for (TInterfaceVar* var : vars)
        var->clear();
    gNewErrorInfoProc = nullptr;
}

void ReleaseHostAccessState()
{
    delete gState;
    gState = nullptr;
}
