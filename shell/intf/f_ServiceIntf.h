#pragma once

#include "platform/QvPlatformGlobal.h"
#include "shell/intf/IInterface.h"

class IDebugger;
class IGlobalVarList;
class IListFactory;

// The host's service factory, reached through the service library's entry table.
class IServiceFactory : public virtual IInterface
{
public:
    using Parent = IInterface;
    static constexpr TGUID IID = makeGuid("{B822F3A3-8EEF-4176-A790-35A9112982E5}");
    // 45 own operations

    virtual std::shared_ptr<IGlobalVarList> GetGlobalVars() = 0;                           // slot 4
    virtual std::shared_ptr<IListFactory> GetListFactory() = 0;                            // slot 5
    virtual std::shared_ptr<IDebugger> GetDebugger() = 0;                                  // slot 6
    // The running instance of the service, or null.
    virtual std::shared_ptr<IInterface> GetService(const TGUID& IID) = 0;                  // slot 17
    virtual void RegisterService(const TGUID& IID, const std::shared_ptr<IInterface>& Intf) = 0; // slot 21
    // The host clears a registered variable when it lets the service in it go.
    virtual void RegisterInterfaceVar(TInterfaceVar& Intf) = 0;                            // slot 30
    // The module takes a variable back before it unloads: the host forgets it.
    virtual void UnRegisterInterfaceVar(TInterfaceVar& Intf) = 0;                          // slot 31
    virtual bool IsInterfaceVarRegistered(TInterfaceVar& Intf) = 0;                        // slot 32
    virtual bool CreateService(const QString& Name, const TGUID& IID,
                               std::shared_ptr<IInterface>& Intf) = 0;                     // slot 37
    virtual void* GetProcAddressByName(const QString& Name) = 0;                           // slot 41
};

// Entry 0 of the service library's entry table: stores the host's factory in *Factory.
using TGetServiceFactoryProc = void(QV_STDCALL*)(std::shared_ptr<IServiceFactory>* Factory);

// The window class whose class record carries the entry table in its window-procedure field.
inline constexpr const char* SERVICE_LIBRARY_CLASS = "_com.vexmora.servcie.servicelibraryclass";
