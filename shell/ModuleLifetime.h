#pragma once

namespace platform {
class TApplication;
}

// The module's start and stop, in the order the units depend on each other. The library's load
// and unload hooks call them; tests that link the module's code call them directly.
void ModuleStart();
void ModuleStop();

// Detach handler: on reason 0 (process detach) puts the saved module application back as the
// process-wide application object.
void RestoreModuleApplication(int Reason);

// The application object as it was when the module finished starting; the owner of the module's
// custom hint windows.
platform::TApplication* ModuleApplication();
