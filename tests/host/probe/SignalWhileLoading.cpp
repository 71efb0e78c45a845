// A module that asks its host to end while the host loads it, before any start-up: its
// initialisation raises SIGTERM. Its start-up says on standard error that it ran.
#include <csignal>
#include <cstdint>
#include <cstdio>

#define PROBE_EXPORT extern "C" __attribute__((visibility("default")))

PROBE_EXPORT void SetAppHandle_50F165E61988(std::uintptr_t) { }

PROBE_EXPORT void ServicesInit_50F165E61988(const char16_t*)
{
    std::raise(SIGTERM);
}

PROBE_EXPORT void ServicesFinal_50F165E61988() { }

PROBE_EXPORT void ShowInitSubApp_CM(std::uintptr_t, std::uintptr_t, char**)
{
    std::fputs("probe: the start-up ran\n", stderr);
}
