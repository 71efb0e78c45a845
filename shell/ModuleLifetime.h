#pragma once

namespace platform {
class TApplication;
}

// The module's start and stop, in the order the units depend on each other. The library's load
// and unload hooks call them; tests that link the module's code call them directly.
void ModuleStart();
void ModuleStop();

// A unit above the shell that keeps module-wide state (the company manager, the registered forms)
// registers its finalisation when it first makes that state. The module's stop runs them, last
// registered first, before it lets the host link go; each runs once. A proc registered twice runs
// once.
void AddUnitFinalization(void (*Proc)());
// Runs and forgets the registered finalisations: the module's stop, and tests between two hosts.
void RunUnitFinalizations();

// The unit that knows the module's windows hands over how they are closed. The stop runs it
// before every unit finalisation, since the windows use what the units let go, and so that no
// window whose code lives in the module outlives the module.
void SetWindowsFinalization(void (*Proc)());

// Detach handler: on reason 0 (process detach) puts the saved module application back as the
// process-wide application object.
void RestoreModuleApplication(int Reason);

// The application object as it was when the module finished starting; the owner of the module's
// custom hint windows.
platform::TApplication* ModuleApplication();
