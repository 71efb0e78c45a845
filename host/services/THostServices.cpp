#include "host/services/THostServices.h"

#include "host/services/TDebugger.h"
#include "host/services/TGlobalAccess.h"
#include "host/services/TGlobalVarList.h"
#include "host/services/TServiceFactory.h"
#include "host/services/config/HostIni.h"
#include "host/services/config/TAppEnvironment.h"
#include "host/services/files/HostFiles.h"
#include "host/services/identity/TIdentityVerification.h"
#include "host/services/store/TCZYManager.h"
#include "host/services/store/TCodeDictionary.h"
#include "host/services/store/TKPRXCompanyManager.h"
#include "host/services/store/TKPRXManager.h"
#include "host/services/store/TKjywrInfoManager.h"
#include "host/services/store/TSHCAManager.h"
#include "host/services/ui/HostUi.h"
#include "host/services/ui/TUIService.h"

#include "shell/intf/f_CodeDictIntf.h"
#include "shell/intf/f_GlobalAccessIntf.h"
#include "shell/intf/f_KPRXCompanyMgrIntf.h"
#include "shell/intf/f_KPRXMgrIntf.h"
#include "shell/intf/f_SHCAMgrIntf.h"

#include <QDir>
#include <QTemporaryDir>

THostServices::THostServices()
{
    announceTracer();
}

THostServices::~THostServices() = default;

THostServices& THostServices::instance()
{
    static THostServices services;
    return services;
}

void THostServices::Configure(const QString& dataFolder, bool traceEnabled)
{
    std::lock_guard guard(lock_);
    dataFolder_ = dataFolder;
    traceEnabled_ = traceEnabled;
    announceTracer();
}

void THostServices::announceTracer()
{
    const bool announce = !factory_ && traceEnabled_;
    if (announce == tracerAnnounced_)
        return;
    tracerAnnounced_ = announce;
    TDebugger::AddAnnouncedTracer(announce ? 1 : -1);
}

QString THostServices::DataFolder() const
{
    std::lock_guard guard(lock_);
    if (!dataFolder_.isEmpty())
        return dataFolder_;
    // Not configured (a test, a tool): a folder of this process's own, never the user's data.
    if (!fallbackFolder_)
        fallbackFolder_ =
            std::make_unique<QTemporaryDir>(QDir(QDir::tempPath()).filePath(QStringLiteral("qvhost-XXXXXX")));
    return fallbackFolder_->path();
}

QString THostServices::LogFile() const
{
    return QDir(DataFolder()).filePath(QStringLiteral("qvhost.log"));
}

std::shared_ptr<TServiceFactory> THostServices::Factory()
{
    {
        // The module asks for the factory on every trace call: keep the common case cheap.
        std::lock_guard guard(lock_);
        if (factory_)
            return factory_;
    }
    const QString dataFolder = DataFolder();
    const QString logFile = LogFile();
    std::lock_guard guard(lock_);
    if (!factory_) {
        // A folder an older host left open to every local user is closed before anything is read.
        hostfiles::makePrivateFolder(dataFolder);
        int unchanged = 0;
        const int restricted = hostfiles::restrictTree(dataFolder, &unchanged);
        debugger_ = std::make_shared<TDebugger>(logFile, traceEnabled_);
        if (restricted > 0)
            debugger_->WriteHostLine(
                QStringLiteral("[THostServices] 数据目录%1对其他用户开放，已将%2项改为仅本用户可用")
                    .arg(QDir::toNativeSeparators(dataFolder))
                    .arg(restricted));
        if (unchanged > 0)
            debugger_->LogError(QStringLiteral("[THostServices] 数据目录%1中有%2项无法改为仅本用户可用")
                                    .arg(QDir::toNativeSeparators(dataFolder))
                                    .arg(unchanged),
                                QString(), -1);
        factory_ = std::make_shared<TServiceFactory>(debugger_);
        globalAccess_ = std::make_shared<TGlobalAccess>(dataFolder, debugger_);
        // Configuration that does not parse is set aside before anything reads or rewrites it.
        configurationNotices_.clear();
        for (const auto& damaged : globalAccess_->AppEnvironment()->SetAsideDamagedConfiguration()) {
            configurationNotices_.append(hostini::damageMessage(damaged));
            debugger_->LogError(QStringLiteral("[THostServices] ") + configurationNotices_.last(), QString(), -1);
        }
        hostini::setDamageObserver([debugger = std::weak_ptr<TDebugger>(debugger_),
                                    access = std::weak_ptr<TGlobalAccess>(globalAccess_)](
                                       const hostini::TDamagedFile& damaged) {
            const QString text = hostini::damageMessage(damaged);
            if (const auto log = debugger.lock())
                log->LogError(QStringLiteral("[THostServices] ") + text, QString(), -1);
            if (const auto services = access.lock())
                services->UIService()->ShowMessage(text, 0);
        });
        factory_->SetGlobalVars(std::make_shared<TGlobalVarList>());
        // Asked again after the module let it go, it is the same object: the host's settings stay.
        factory_->SetCreator(IGlobalAccess::IID,
                             [access = globalAccess_]() -> std::shared_ptr<IInterface> { return access; });
        // The records and the officer reach the database through the access, so they hold it weakly.
        kjywrInfoManager_ = std::make_shared<TKjywrInfoManager>(globalAccess_, debugger_);
        factory_->SetCreator(IKjywrInfoManager::IID,
                             [manager = kjywrInfoManager_]() -> std::shared_ptr<IInterface> { return manager; });
        // Blank company records of the global access are the store's own records.
        globalAccess_->SetKjywrInfoCreator([records = std::weak_ptr<TKjywrInfoManager>(kjywrInfoManager_)] {
            const auto manager = records.lock();
            return manager ? manager->NewKjywrInfo() : nullptr;
        });
        czyManager_ = std::make_shared<TCZYManager>(globalAccess_, debugger_);
        factory_->SetCreator(ICZYManager::IID,
                             [manager = czyManager_]() -> std::shared_ptr<IInterface> { return manager; });
        // The system manager registers and enters companies through the company manager.
        kprxCompanyManager_ = std::make_shared<TKPRXCompanyManager>(globalAccess_, kjywrInfoManager_, debugger_);
        factory_->SetCreator(IKPRXCompanyManager::IID,
                             [manager = kprxCompanyManager_]() -> std::shared_ptr<IInterface> { return manager; });
        kprxManager_ = std::make_shared<TKPRXManager>(globalAccess_, kprxCompanyManager_, debugger_);
        factory_->SetCreator(IKPRXManager::IID,
                             [manager = kprxManager_]() -> std::shared_ptr<IInterface> { return manager; });
        shcaManager_ = std::make_shared<TSHCAManager>(globalAccess_, debugger_);
        identity_ = std::make_shared<TIdentityVerification>(globalAccess_, debugger_);
        factory_->SetCreator(IIdentityVerification::IID,
                             [identity = identity_]() -> std::shared_ptr<IInterface> { return identity; });
        kprxCompanyManager_->SetFlowPartners(kprxManager_, czyManager_, shcaManager_, identity_);
        factory_->SetCreator(ISHCAManager::IID,
                             [manager = shcaManager_]() -> std::shared_ptr<IInterface> { return manager; });
        codeDictionary_ = std::make_shared<TCodeDictionary>();
        factory_->SetCreator(ICodeDictionary::IID,
                             [dictionary = codeDictionary_]() -> std::shared_ptr<IInterface> { return dictionary; });
        // The debugger made above counts on the switch now.
        announceTracer();
    }
    return factory_;
}

std::shared_ptr<TKjywrInfoManager> THostServices::KjywrInfoManager()
{
    Factory();
    std::lock_guard guard(lock_);
    return kjywrInfoManager_;
}

std::shared_ptr<TCZYManager> THostServices::CZYManager()
{
    Factory();
    std::lock_guard guard(lock_);
    return czyManager_;
}

std::shared_ptr<TKPRXManager> THostServices::KPRXManager()
{
    Factory();
    std::lock_guard guard(lock_);
    return kprxManager_;
}

std::shared_ptr<TKPRXCompanyManager> THostServices::KPRXCompanyManager()
{
    Factory();
    std::lock_guard guard(lock_);
    return kprxCompanyManager_;
}

std::shared_ptr<TSHCAManager> THostServices::SHCAManager()
{
    Factory();
    std::lock_guard guard(lock_);
    return shcaManager_;
}

std::shared_ptr<TCodeDictionary> THostServices::CodeDictionary()
{
    Factory();
    std::lock_guard guard(lock_);
    return codeDictionary_;
}

std::shared_ptr<TIdentityVerification> THostServices::IdentityVerification()
{
    Factory();
    std::lock_guard guard(lock_);
    return identity_;
}

std::shared_ptr<TDebugger> THostServices::Debugger()
{
    Factory();
    std::lock_guard guard(lock_);
    return debugger_;
}

std::shared_ptr<TGlobalAccess> THostServices::GlobalAccess()
{
    Factory();
    std::lock_guard guard(lock_);
    return globalAccess_;
}

void THostServices::SetScriptAnswersWindows(bool on)
{
    hostui::setScriptAnswersWindows(on);
}

void THostServices::Reset()
{
    std::shared_ptr<TServiceFactory> old;
    std::shared_ptr<TGlobalAccess> oldAccess;
    {
        std::lock_guard guard(lock_);
        old = std::move(factory_);
        debugger_.reset();
        oldAccess = std::move(globalAccess_);
        kjywrInfoManager_.reset();
        czyManager_.reset();
        kprxManager_.reset();
        kprxCompanyManager_.reset();
        shcaManager_.reset();
        codeDictionary_.reset();
        identity_.reset();
        configurationNotices_.clear();
        announceTracer();
    }
    hostini::setDamageObserver({});
    if (old)
        old->ReleaseAll();
}

QStringList THostServices::ConfigurationNotices() const
{
    std::lock_guard guard(lock_);
    return configurationNotices_;
}
