#include "shell/ModuleLifetime.h"

#include "platform/TApplication.h"
#include "shell/CompanyLibrary.h"
#include "shell/FrameworkExports.h"
#include "shell/HostAccess.h"
#include "shell/ModuleDates.h"
#include "shell/ServiceLink.h"
#include "shell/TraceLog.h"

namespace {
platform::TApplication* gModuleApplication = nullptr;
bool gStarted = false;
} // namespace

void ModuleStart()
{
    if (gStarted)
        return;
    gStarted = true;
    LinkServiceLibrary();
    BuildModuleDateSettings();
    // The main block runs after every unit has started.
    gModuleApplication = platform::Application();
}

void ModuleStop()
{
    if (!gStarted)
        return;
    gStarted = false;
    FinalizeFrameworkExports();
    ClearHostInterfaceCache();
    FreeCompanyLibrary();
    UnloadServiceLibrary();
    RestoreModuleApplication(0);
    ReleaseHostAccessState();
    ReleaseFrameworkExportsState();
}

void RestoreModuleApplication(int Reason)
{
    if (Reason != 0 || !gModuleApplication)
        return;
    platform::SetApplication(gModuleApplication);
}

platform::TApplication* ModuleApplication()
{
    return gModuleApplication;
}
