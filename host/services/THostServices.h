#pragma once

#include "host/services/HostServicesGlobal.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <mutex>

class QTemporaryDir;
class TCZYManager;
class TServiceFactory;
class TDebugger;
class TGlobalAccess;
class TIdentityVerification;
class TKjywrInfoManager;
class TCodeDictionary;
class TKPRXCompanyManager;
class TKPRXManager;
class TSHCAManager;

// The substitute host's services as one object: the host program and tests configure it, the
// service library's entry table hands its factory to the module.
class QVSERVICES_EXPORT THostServices
{
public:
    static THostServices& instance();
    // The service library's entry table: get-factory and release procedures.
    static void* EntryTable();

    // The folder of the host's data (database, configuration, log). Takes effect for the factory
    // created next; call before the module first asks for it, or Reset. Without one the services
    // use a temporary folder of the process's own, removed at its end.
    void Configure(const QString& dataFolder, bool traceEnabled = true);
    QString DataFolder() const;
    QString LogFile() const;

    // A new factory already creates the host's global access, company records manager, officer
    // manager, system and company managers, certificate manager and code dictionary on request
    // (IGlobalAccess, IKjywrInfoManager, ICZYManager, IKPRXManager, IKPRXCompanyManager, ISHCAManager,
    // ICodeDictionary) and the identity check (IIdentityVerification).
    std::shared_ptr<TServiceFactory> Factory();
    std::shared_ptr<TDebugger> Debugger();
    // The global access of the current factory, for the host-side setters of its services.
    std::shared_ptr<TGlobalAccess> GlobalAccess();
    // The current factory's managers, as what they are.
    std::shared_ptr<TKjywrInfoManager> KjywrInfoManager();
    std::shared_ptr<TCZYManager> CZYManager();
    std::shared_ptr<TKPRXManager> KPRXManager();
    std::shared_ptr<TKPRXCompanyManager> KPRXCompanyManager();
    std::shared_ptr<TSHCAManager> SHCAManager();
    std::shared_ptr<TCodeDictionary> CodeDictionary();
    std::shared_ptr<TIdentityVerification> IdentityVerification();
    // What the current factory found at its start: one message for each configuration file that
    // did not parse and was set aside (logged already; telling the user is the host program's).
    // Files found later are logged and shown through the message service as they are found.
    QStringList ConfigurationNotices() const;
    // Real boxes and dialogs even without a screen, for a script that answers them (qvhost --script).
    static void SetScriptAnswersWindows(bool on);
    // Lets every service go and forgets the factory; the next Factory() builds a new one.
    void Reset();

private:
    THostServices();
    ~THostServices();
    // Under lock_: while there is no factory, the tracing debugger the next one will have is
    // announced on the trace switch, so the module's trace calls go on asking for it.
    void announceTracer();

    mutable std::mutex lock_;
    QString dataFolder_;
    bool traceEnabled_ = true;
    bool tracerAnnounced_ = false;
    mutable std::unique_ptr<QTemporaryDir> fallbackFolder_; // outlives the services that write into it
    std::shared_ptr<TServiceFactory> factory_;
    std::shared_ptr<TDebugger> debugger_;
    std::shared_ptr<TGlobalAccess> globalAccess_;
    std::shared_ptr<TKjywrInfoManager> kjywrInfoManager_;
    std::shared_ptr<TCZYManager> czyManager_;
    std::shared_ptr<TKPRXManager> kprxManager_;
    std::shared_ptr<TKPRXCompanyManager> kprxCompanyManager_;
    std::shared_ptr<TSHCAManager> shcaManager_;
    std::shared_ptr<TCodeDictionary> codeDictionary_;
    std::shared_ptr<TIdentityVerification> identity_;
    QStringList configurationNotices_;
};
