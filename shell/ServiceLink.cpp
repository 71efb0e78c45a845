#include "shell/ServiceLink.h"

#include "platform/Library.h"
#include "platform/WindowClass.h"

#include <atomic>

namespace {
// Entry 0: the get-factory procedure; entry 1: the library's release procedure, kept, never called.
std::atomic<void*> gGetFactoryEntry{nullptr};
std::atomic<void*> gReleaseEntry{nullptr};
// Points into the host's service library, whose storage outlives the link.
std::atomic<const std::atomic<qint32>*> gHostTraceSwitch{nullptr};
} // namespace

void LinkServiceLibrary()
{
    gGetFactoryEntry = nullptr;
    gReleaseEntry = nullptr;
    gHostTraceSwitch = nullptr;
    const HINSTANCE self = platform::ModuleInstance(reinterpret_cast<const void*>(&LinkServiceLibrary));
    platform::WNDCLASSA wc;
    if (!platform::GetClassInfo(self, QString::fromLatin1(SERVICE_LIBRARY_CLASS), &wc) || !wc.lpfnWndProc)
        return;
    auto* const* table = static_cast<void* const*>(wc.lpfnWndProc);
    gGetFactoryEntry = table[0];
    gReleaseEntry = table[1];
}

bool IsServiceLibraryLinked()
{
    return gGetFactoryEntry.load() != nullptr;
}

std::shared_ptr<IServiceFactory> GetServiceFactory()
{
    std::shared_ptr<IServiceFactory> factory;
    if (void* entry = gGetFactoryEntry.load())
        reinterpret_cast<TGetServiceFactoryProc>(entry)(&factory);
    return factory;
}

void UnloadServiceLibrary()
{
    gGetFactoryEntry = nullptr;
    gHostTraceSwitch = nullptr;
}

const std::atomic<qint32>* HostTraceSwitch()
{
    return gHostTraceSwitch.load(std::memory_order_acquire);
}

void KeepHostTraceSwitch(const std::atomic<qint32>* Switch)
{
    if (IsServiceLibraryLinked())
        gHostTraceSwitch.store(Switch, std::memory_order_release);
}
