#pragma once

#include "host/services/HostServicesGlobal.h"

#include "shell/intf/f_GlobalAccessIntf.h"

#include <QString>

#include <functional>
#include <memory>
#include <mutex>

class IDebugger;
class TAppEnvironment;
class TCommonFunctions;
class TDBAccess;
class TDeclareInfoService;
class TDownloadService;
class THostKey;
class THttpClient;
class TPlatformManager;
class TSysConfig;
class TUIService;
class TUserConfig;

// The host's global access: one object per host session, answering the same sub-service on every
// call (each made on first use), so that what the host set on it is what the module sees.
class QVSERVICES_EXPORT TGlobalAccess : public TInterfacedObject<IGlobalAccess>
{
public:
    using KjywrInfoCreator = std::function<std::shared_ptr<IKjywrInfo>()>;

    TGlobalAccess(const QString& dataFolder, std::shared_ptr<IDebugger> debugger);
    ~TGlobalAccess() override;

    std::shared_ptr<IDBAccess> GetDBAccess() override;
    std::shared_ptr<IUIService> GetUIService() override;
    std::shared_ptr<ICommonFunctions> GetCommonFunctions() override;
    std::shared_ptr<IPlatformManager> GetPlatformManager() override;
    // Null until the host sets a company record.
    std::shared_ptr<IKjywrInfo> GetCurrentCompany() override;
    std::shared_ptr<IAppEnvironment> GetAppEnvironment() override;
    std::shared_ptr<ISysConfig> GetSysConfig() override;
    std::shared_ptr<IUserConfig> GetUserConfig() override;
    std::shared_ptr<IDeclareInfoService> GetDeclareInfoService() override;
    std::shared_ptr<IDownloadService> GetDownloadService() override;
    std::shared_ptr<IHttpClient> GetHttpClient() override;
    // Null until the host sets a creator of company records.
    std::shared_ptr<IKjywrInfo> NewKjywrInfo() override;
    // The installation's key (THostKey); empty, with a log line, when it cannot be had.
    QString GetCryptKey() override;
    QString GetCallMode() override;

    // Host side: the services as what they are, for their host-side setters.
    QString DataFolder() const { return dataFolder_; }
    std::shared_ptr<IDebugger> Debugger() const { return debugger_; }
    std::shared_ptr<THostKey> HostKey() const { return key_; }
    std::shared_ptr<TAppEnvironment> AppEnvironment() const { return environment_; }
    std::shared_ptr<TUIService> UIService();
    std::shared_ptr<TPlatformManager> PlatformManager();
    std::shared_ptr<TSysConfig> SysConfig();
    std::shared_ptr<TUserConfig> UserConfig();
    std::shared_ptr<TCommonFunctions> CommonFunctions();
    std::shared_ptr<TDBAccess> DBAccess();
    std::shared_ptr<THttpClient> HttpClient();
    std::shared_ptr<TDownloadService> DownloadService();
    std::shared_ptr<TDeclareInfoService> DeclareInfoService();

    // A real window on every box and dialog of the UI service and the platform (qvhost on a
    // screen); never in tests.
    void SetInteractive(bool interactive);
    void SetCurrentCompany(std::shared_ptr<IKjywrInfo> company);
    // What NewKjywrInfo answers, once a company record class exists.
    void SetKjywrInfoCreator(KjywrInfoCreator creator);
    void SetCallMode(const QString& mode);

private:
    template <class T, class Make>
    std::shared_ptr<T> lazy(std::shared_ptr<T>& slot, Make make);

    const QString dataFolder_;
    const std::shared_ptr<IDebugger> debugger_;
    const std::shared_ptr<THostKey> key_;
    const std::shared_ptr<TAppEnvironment> environment_;

    std::mutex lock_;
    bool interactive_ = false;
    std::shared_ptr<TUIService> uiService_;
    std::shared_ptr<TPlatformManager> platformManager_;
    std::shared_ptr<TSysConfig> sysConfig_;
    std::shared_ptr<TUserConfig> userConfig_;
    std::shared_ptr<TCommonFunctions> commonFunctions_;
    std::shared_ptr<TDBAccess> dbAccess_;
    std::shared_ptr<THttpClient> httpClient_;
    std::shared_ptr<TDownloadService> downloadService_;
    std::shared_ptr<TDeclareInfoService> declareInfoService_;
    std::shared_ptr<IKjywrInfo> currentCompany_;
    KjywrInfoCreator kjywrInfoCreator_;
    QString callMode_;
};
