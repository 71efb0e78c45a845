#include "host/services/TServiceFactory.h"

#include "host/services/TErrorInfo.h"
#include "host/services/TListFactory.h"

#include "shell/intf/f_DebugIntf.h"

namespace {
bool sameObject(const std::shared_ptr<IInterface>& a, const std::shared_ptr<IInterface>& b)
{
    return a && b && !a.owner_before(b) && !b.owner_before(a);
}
} // namespace

TServiceFactory::TServiceFactory(std::shared_ptr<IDebugger> debugger)
    : debugger_(std::move(debugger))
    , lists_(std::make_shared<TListFactory>())
{
    procs_.insert(QStringLiteral("NewErrorInfo"), reinterpret_cast<void*>(&NewHostErrorInfo));
}

void TServiceFactory::record(const QString& call)
{
    std::lock_guard guard(lock_);
    calls_.append(call);
}

std::shared_ptr<IGlobalVarList> TServiceFactory::GetGlobalVars()
{
    record(QStringLiteral("GetGlobalVars"));
    std::lock_guard guard(lock_);
    return globalVars_;
}

std::shared_ptr<IListFactory> TServiceFactory::GetListFactory()
{
    record(QStringLiteral("GetListFactory"));
    return lists_;
}

std::shared_ptr<IDebugger> TServiceFactory::GetDebugger()
{
    return debugger_;
}

std::shared_ptr<IInterface> TServiceFactory::GetService(const TGUID& IID)
{
    record(QStringLiteral("GetService ") + IID.toString());
    std::lock_guard guard(lock_);
    auto it = services_.find(IID.toString());
    return it == services_.end() ? nullptr : it->second;
}

void TServiceFactory::RegisterService(const TGUID& IID, const std::shared_ptr<IInterface>& Intf)
{
    record(QStringLiteral("RegisterService ") + IID.toString());
    std::lock_guard guard(lock_);
    if (Intf)
        services_[IID.toString()] = Intf;
}

void TServiceFactory::RegisterInterfaceVar(TInterfaceVar& Intf)
{
    record(QStringLiteral("RegisterInterfaceVar"));
    std::lock_guard guard(lock_);
    const auto slot = Intf.handle().lock();
    std::erase_if(vars_, [](const auto& w) { return w.expired(); });
    for (const auto& w : vars_) {
        if (w.lock() == slot)
            return;
    }
    vars_.push_back(slot);
}

void TServiceFactory::UnRegisterInterfaceVar(TInterfaceVar& Intf)
{
    record(QStringLiteral("UnRegisterInterfaceVar"));
    std::lock_guard guard(lock_);
    // The caller still holds the slot, so dropping the handle never frees its control block here:
    // that block may be code of a library about to be unloaded.
    const auto slot = Intf.handle().lock();
    std::erase_if(vars_, [&](const auto& w) { return w.lock() == slot; });
}

bool TServiceFactory::IsInterfaceVarRegistered(TInterfaceVar& Intf)
{
    record(QStringLiteral("IsInterfaceVarRegistered"));
    std::lock_guard guard(lock_);
    const auto slot = Intf.handle().lock();
    for (const auto& w : vars_) {
        if (w.lock() == slot)
            return true;
    }
    return false;
}

bool TServiceFactory::CreateService(const QString& Name, const TGUID& IID, std::shared_ptr<IInterface>& Intf)
{
    record(QStringLiteral("CreateService ") + Name);
    Creator creator;
    {
        std::lock_guard guard(lock_);
        auto it = creators_.find(IID.toString());
        if (it != creators_.end())
            creator = it->second;
    }
    Intf = creator ? creator() : nullptr;
    return Intf != nullptr;
}

void* TServiceFactory::GetProcAddressByName(const QString& Name)
{
    record(QStringLiteral("GetProcAddressByName ") + Name);
    std::lock_guard guard(lock_);
    return procs_.value(Name, nullptr);
}

void TServiceFactory::SetCreator(const TGUID& iid, Creator creator)
{
    std::lock_guard guard(lock_);
    if (creator)
        creators_[iid.toString()] = std::move(creator);
    else
        creators_.erase(iid.toString());
}

void TServiceFactory::SetGlobalVars(std::shared_ptr<IGlobalVarList> vars)
{
    std::lock_guard guard(lock_);
    globalVars_ = std::move(vars);
}

void TServiceFactory::SetProc(const QString& name, void* proc)
{
    std::lock_guard guard(lock_);
    procs_.insert(name, proc);
}

void TServiceFactory::ReleaseService(const TGUID& iid)
{
    std::shared_ptr<IInterface> service;
    std::vector<std::shared_ptr<TInterfaceVar::Slot>> heldVars;
    {
        std::lock_guard guard(lock_);
        auto it = services_.find(iid.toString());
        if (it == services_.end())
            return;
        service = it->second;
        services_.erase(it);
        for (const auto& w : vars_) {
            if (auto s = w.lock())
                heldVars.push_back(s);
        }
    }
    for (const auto& s : heldVars) {
        std::lock_guard guard(s->lock);
        if (sameObject(s->intf.lock(), service))
            s->intf.reset();
    }
}

void TServiceFactory::ReleaseAll()
{
    std::vector<TGUID> all;
    {
        std::lock_guard guard(lock_);
        for (const auto& [key, service] : services_)
            all.push_back(TGUID::fromString(key));
    }
    for (const auto& iid : all)
        ReleaseService(iid);
}

int TServiceFactory::HeldVarHandles() const
{
    std::lock_guard guard(lock_);
    return static_cast<int>(vars_.size());
}

QStringList TServiceFactory::Calls() const
{
    std::lock_guard guard(lock_);
    return calls_;
}

void TServiceFactory::ClearCalls()
{
    std::lock_guard guard(lock_);
    calls_.clear();
}
