#include "host/services/THostServices.h"
#include "host/services/TServiceFactory.h"

#include "platform/Library.h"
#include "platform/WindowClass.h"

#include "shell/intf/f_ServiceIntf.h"

// The service library publishes its entry table in the window-procedure field of an
// application-global window class; that class is how a module finds the host's factory.

namespace {

void QV_STDCALL getServiceFactory(std::shared_ptr<IServiceFactory>* factory)
{
    if (factory)
        *factory = THostServices::instance().Factory();
}

void QV_STDCALL releaseServiceLibrary()
{
    THostServices::instance().Reset();
}

void* gEntryTable[2] = {reinterpret_cast<void*>(&getServiceFactory), reinterpret_cast<void*>(&releaseServiceLibrary)};

HINSTANCE selfInstance()
{
    return platform::ModuleInstance(reinterpret_cast<const void*>(&getServiceFactory));
}

__attribute__((constructor)) void registerServiceLibraryClass()
{
    platform::WNDCLASSA wc;
    wc.style = platform::CS_GLOBALCLASS;
    wc.lpfnWndProc = THostServices::EntryTable();
    wc.hInstance = selfInstance();
    wc.lpszClassName = QString::fromLatin1(SERVICE_LIBRARY_CLASS);
    platform::RegisterClass(wc);
}

__attribute__((destructor)) void unregisterServiceLibraryClass()
{
    platform::UnregisterClass(QString::fromLatin1(SERVICE_LIBRARY_CLASS), selfInstance());
}

} // namespace

void* THostServices::EntryTable()
{
    return gEntryTable;
}
