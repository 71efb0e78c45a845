#pragma once

#include "host/services/HostServicesGlobal.h"

#include "shell/intf/f_ServiceIntf.h"

#include <QHash>
#include <QStringList>

#include <functional>
#include <map>
#include <mutex>
#include <vector>

class IDebugger;
class IListFactory;

// The host's service factory: services by GUID, the variables the module caches them in, the
// host functions fetched by name. Every call is recorded, so tests can tell what the module asked.
class QVSERVICES_EXPORT TServiceFactory : public TInterfacedObject<IServiceFactory>
{
public:
    using Creator = std::function<std::shared_ptr<IInterface>()>;

    explicit TServiceFactory(std::shared_ptr<IDebugger> debugger);

    std::shared_ptr<IGlobalVarList> GetGlobalVars() override;
    std::shared_ptr<IListFactory> GetListFactory() override;
    std::shared_ptr<IDebugger> GetDebugger() override;
    std::shared_ptr<IInterface> GetService(const TGUID& IID) override;
    void RegisterService(const TGUID& IID, const std::shared_ptr<IInterface>& Intf) override;
    void RegisterInterfaceVar(TInterfaceVar& Intf) override;
    void UnRegisterInterfaceVar(TInterfaceVar& Intf) override;
    bool IsInterfaceVarRegistered(TInterfaceVar& Intf) override;
    bool CreateService(const QString& Name, const TGUID& IID, std::shared_ptr<IInterface>& Intf) override;
    void* GetProcAddressByName(const QString& Name) override;

    // Host side.
    // What CreateService builds for a GUID; a creator that answers null refuses.
    void SetCreator(const TGUID& iid, Creator creator);
    void SetGlobalVars(std::shared_ptr<IGlobalVarList> vars);
    void SetProc(const QString& name, void* proc);
    // Lets the service go: it leaves the registry and every variable that holds it is cleared.
    void ReleaseService(const TGUID& iid);
    // Lets every service go, as the host does when it shuts down.
    void ReleaseAll();
    // How many registered variables the factory keeps a handle of, gone ones included.
    int HeldVarHandles() const;
    QStringList Calls() const;
    void ClearCalls();

private:
    void record(const QString& call);

    mutable std::mutex lock_;
    std::shared_ptr<IDebugger> debugger_;
    std::shared_ptr<IListFactory> lists_;
    std::shared_ptr<IGlobalVarList> globalVars_;
    std::map<QString, std::shared_ptr<IInterface>> services_; // by braced GUID text
    std::map<QString, Creator> creators_;
    std::vector<std::weak_ptr<TInterfaceVar::Slot>> vars_;
    QHash<QString, void*> procs_;
    QStringList calls_;
};
