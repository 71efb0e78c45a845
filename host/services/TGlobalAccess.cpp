#include "host/services/TGlobalAccess.h"

#include "host/services/config/TAppEnvironment.h"
#include "host/services/config/TSysConfig.h"
#include "host/services/config/TUserConfig.h"
#include "host/services/files/TCommonFunctions.h"
#include "host/services/files/THostKey.h"
#include "host/services/network/TDownloadService.h"
#include "host/services/network/THttpClient.h"
#include "host/services/store/HostSql.h"
#include "host/services/store/TDBAccess.h"
#include "host/services/store/TDeclareInfoService.h"
#include "host/services/store/TPlatformManager.h"
#include "host/services/ui/TUIService.h"

#include "shell/intf/f_DebugIntf.h"
#include "shell/intf/f_KjywrIntf.h"

TGlobalAccess::TGlobalAccess(const QString& dataFolder, std::shared_ptr<IDebugger> debugger)
    : dataFolder_(dataFolder)
    , debugger_(std::move(debugger))
    , key_(std::make_shared<THostKey>(THostKey::fileNameIn(dataFolder)))
    , environment_(std::make_shared<TAppEnvironment>(dataFolder))
{
}

TGlobalAccess::~TGlobalAccess() = default;

// The services are made outside the construction of this object: a database service opens its
// file, and nothing of that should happen before the module asks.
template <class T, class Make>
std::shared_ptr<T> TGlobalAccess::lazy(std::shared_ptr<T>& slot, Make make)
{
    std::lock_guard guard(lock_);
    if (!slot)
        slot = make();
    return slot;
}

std::shared_ptr<TUIService> TGlobalAccess::UIService()
{
    return lazy(uiService_, [this] {
        auto ui = std::make_shared<TUIService>();
        ui->SetInteractive(interactive_);
        return ui;
    });
}

std::shared_ptr<TPlatformManager> TGlobalAccess::PlatformManager()
{
    return lazy(platformManager_, [this] {
        auto platform = std::make_shared<TPlatformManager>(environment_, key_, debugger_);
        platform->SetInteractive(interactive_);
        // The platform knows the companies of the host's own records as well as those it was told of.
        std::weak_ptr<IInterface> self = shared_from_this();
        platform->SetCompanyLookup([self](const QString& nsrsbh) {
            auto access = std::dynamic_pointer_cast<TGlobalAccess>(self.lock());
            if (!access)
                return false;
            THostSqlResult found;
            return RunHostSql(*access->DBAccess()->connection(),
                              QStringLiteral("select 1 from KJYWRXXB where KJYWRBM = ? and YXBZ = 1 limit 1"),
                              {nsrsbh.trimmed()}, found)
                && !found.rows.empty();
        });
        return platform;
    });
}

std::shared_ptr<TSysConfig> TGlobalAccess::SysConfig()
{
    return lazy(sysConfig_, [this] { return std::make_shared<TSysConfig>(environment_); });
}

std::shared_ptr<TUserConfig> TGlobalAccess::UserConfig()
{
    return lazy(userConfig_, [this] { return std::make_shared<TUserConfig>(environment_); });
}

std::shared_ptr<TCommonFunctions> TGlobalAccess::CommonFunctions()
{
    return lazy(commonFunctions_, [this] { return std::make_shared<TCommonFunctions>(dataFolder_, debugger_); });
}

std::shared_ptr<TDBAccess> TGlobalAccess::DBAccess()
{
    // This session's data folder, even when the host was configured anew since.
    return lazy(dbAccess_, [this] { return std::make_shared<TDBAccess>(TDBAccess::fileNameIn(dataFolder_), debugger_); });
}

std::shared_ptr<THttpClient> TGlobalAccess::HttpClient()
{
    return lazy(httpClient_, [this] { return std::make_shared<THttpClient>(debugger_); });
}

std::shared_ptr<TDownloadService> TGlobalAccess::DownloadService()
{
    return lazy(downloadService_, [this] { return std::make_shared<TDownloadService>(dataFolder_, debugger_); });
}

std::shared_ptr<TDeclareInfoService> TGlobalAccess::DeclareInfoService()
{
    return lazy(declareInfoService_, [] { return std::make_shared<TDeclareInfoService>(); });
}

std::shared_ptr<IDBAccess> TGlobalAccess::GetDBAccess()
{
    return DBAccess();
}

std::shared_ptr<IUIService> TGlobalAccess::GetUIService()
{
    return UIService();
}

std::shared_ptr<ICommonFunctions> TGlobalAccess::GetCommonFunctions()
{
    return CommonFunctions();
}

std::shared_ptr<IPlatformManager> TGlobalAccess::GetPlatformManager()
{
    return PlatformManager();
}

std::shared_ptr<IKjywrInfo> TGlobalAccess::GetCurrentCompany()
{
    std::lock_guard guard(lock_);
    return currentCompany_;
}

std::shared_ptr<IAppEnvironment> TGlobalAccess::GetAppEnvironment()
{
    return environment_;
}

std::shared_ptr<ISysConfig> TGlobalAccess::GetSysConfig()
{
    return SysConfig();
}

std::shared_ptr<IUserConfig> TGlobalAccess::GetUserConfig()
{
    return UserConfig();
}

std::shared_ptr<IDeclareInfoService> TGlobalAccess::GetDeclareInfoService()
{
    return DeclareInfoService();
}

std::shared_ptr<IDownloadService> TGlobalAccess::GetDownloadService()
{
    return DownloadService();
}

std::shared_ptr<IHttpClient> TGlobalAccess::GetHttpClient()
{
    return HttpClient();
}

std::shared_ptr<IKjywrInfo> TGlobalAccess::NewKjywrInfo()
{
    KjywrInfoCreator creator;
    {
        std::lock_guard guard(lock_);
        creator = kjywrInfoCreator_;
    }
    return creator ? creator() : nullptr;
}

QString TGlobalAccess::GetCryptKey()
{
    const QString key = key_->Text();
    if (key.isEmpty() && debugger_)
        debugger_->LogError(QStringLiteral("[TGlobalAccess.GetCryptKey] ") + key_->lastError(), QString(), 0);
    return key;
}

QString TGlobalAccess::GetCallMode()
{
    std::lock_guard guard(lock_);
    return callMode_;
}

void TGlobalAccess::SetInteractive(bool interactive)
{
    std::shared_ptr<TUIService> ui;
    std::shared_ptr<TPlatformManager> platform;
    {
        std::lock_guard guard(lock_);
        interactive_ = interactive;
        ui = uiService_;
        platform = platformManager_;
    }
    if (ui)
        ui->SetInteractive(interactive);
    if (platform)
        platform->SetInteractive(interactive);
}

void TGlobalAccess::SetCurrentCompany(std::shared_ptr<IKjywrInfo> company)
{
    std::lock_guard guard(lock_);
    currentCompany_ = std::move(company);
}

void TGlobalAccess::SetKjywrInfoCreator(KjywrInfoCreator creator)
{
    std::lock_guard guard(lock_);
    kjywrInfoCreator_ = std::move(creator);
}

void TGlobalAccess::SetCallMode(const QString& mode)
{
    std::lock_guard guard(lock_);
    callMode_ = mode;
}
