#include "shell/ModuleLifetime.h"

// The library's entry point: the host's load and unload calls.
__attribute__((constructor)) static void moduleLoad()
{
    ModuleStart();
}

__attribute__((destructor)) static void moduleUnload()
{
    ModuleStop();
}
