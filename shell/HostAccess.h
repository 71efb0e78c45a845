#pragma once

#include "shell/intf/HostIntf.h"

#include <memory>

// Getters of the host's services. A top-level service is created (or found) once through the
// factory and cached without a reference; the host clears the cache when it lets the service go,
// and the next call obtains it again. Global access and the code dictionary raise when the host
// cannot give them; the others log "[tag]text" and answer null.

std::shared_ptr<IGlobalAccess> GetGlobalAccess();
std::shared_ptr<ICodeDictionary> GetCodeDictionary();
std::shared_ptr<IKjywrInfoManager> GetKjywrInfoManager();
std::shared_ptr<IKPRXManager> GetKPRXManager();
std::shared_ptr<IKPRXCompanyManager> GetKPRXCompanyManager();
std::shared_ptr<ICZYManager> GetCZYManager();
std::shared_ptr<ISHCAManager> GetSHCAManager();
// Also read from the QR-code query thread, once the GUI thread has obtained it.
std::shared_ptr<IIdentityVerification> IdentityVerificationService();

// Sub-services: asked of the global access interface on every call.
std::shared_ptr<IDBAccess> GetDBAccess();
std::shared_ptr<IUIService> GetUIService();
std::shared_ptr<ICommonFunctions> GetCommonFunctions();
std::shared_ptr<IPlatformManager> GetPlatformManager();
// The company currently entered; null (nothing logged) whatever goes wrong.
std::shared_ptr<IKjywrInfo> GetCurrentCompany();
std::shared_ptr<IAppEnvironment> GetAppEnvironment();
std::shared_ptr<ISysConfig> GetSysConfig();
std::shared_ptr<IUserConfig> GetUserConfig();
std::shared_ptr<IDeclareInfoService> GetDeclareInfoService();
std::shared_ptr<IDownloadService> GetDownloadService();
std::shared_ptr<IHttpClient> GetHttpClient();

// The message of the error information a host object left behind; empty when there is none.
template <class THostObject>
QString LastErrorText(THostObject& Object)
{
    const auto error = Object.GetLastError();
    return error ? error->GetMessage() : QString();
}

// The code dictionaries of the code-dictionary service.
std::shared_ptr<IInterface> GetIdTypeDict();
std::shared_ptr<IInterface> GetWageDict();
std::shared_ptr<IInterface> GetRegionDict();

// A new, empty error object from the host function "NewErrorInfo"; null without the host.
std::shared_ptr<IErrorInfo> NewErrorInfo();

// At unload: every factory the caches were registered with forgets them, then every cache is
// emptied; the module holds no reference to release.
void ClearHostInterfaceCache();
// The very last step of the module's stop: no getter may run after it.
void ReleaseHostAccessState();
