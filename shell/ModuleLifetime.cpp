#include "shell/ModuleLifetime.h"

#include "platform/TApplication.h"
#include "shell/CompanyLibrary.h"
#include "shell/FrameworkExports.h"
#include "shell/HostAccess.h"
#include "shell/ModuleDates.h"
#include "shell/ServiceLink.h"
#include "shell/TraceLog.h"

#include <array>

namespace {
platform::TApplication* gModuleApplication = nullptr;
bool gStarted = false;

// Plain pointers in a fixed table: the stop may run after the static destructors.
constexpr size_t MaxUnitFinalizations = 16;
std::array<void (*)(), MaxUnitFinalizations> gUnitFinalizations{};
size_t gUnitFinalizationCount = 0;
void (*gWindowsFinalization)() = nullptr;
} // namespace

void SetWindowsFinalization(void (*Proc)())
{
    gWindowsFinalization = Proc;
}

void AddUnitFinalization(void (*Proc)())
{
    if (!Proc)
        return;
    for (size_t i = 0; i < gUnitFinalizationCount; ++i) {
        if (gUnitFinalizations[i] == Proc)
            return;
    }
    if (gUnitFinalizationCount == gUnitFinalizations.size()) {
        LogError(QStringLiteral("[AddUnitFinalization]单元终止过程过多"));
        return;
    }
    gUnitFinalizations[gUnitFinalizationCount++] = Proc;
}

void RunUnitFinalizations()
{
    while (gUnitFinalizationCount > 0) {
        void (*proc)() = gUnitFinalizations[--gUnitFinalizationCount];
        gUnitFinalizations[gUnitFinalizationCount] = nullptr;
        try {
            proc();
        } catch (...) {
            // One unit's failure does not keep the others from letting their state go.
        }
    }
}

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
    if (void (*closeWindows)() = gWindowsFinalization) {
        gWindowsFinalization = nullptr;
        try {
            closeWindows();
        } catch (...) {
            // The units still let their state go.
        }
    }
    RunUnitFinalizations();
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
