#include "platform/Library.h"

#include <QFile>

#include <dlfcn.h>

namespace platform {

namespace {
thread_local QString lastError;
}

HMODULE LoadLibrary(const QString& fileName)
{
    HMODULE module = dlopen(QFile::encodeName(fileName).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        const char* why = dlerror();
        lastError = why ? QString::fromLocal8Bit(why) : QStringLiteral("cannot load %1").arg(fileName);
    }
    return module;
}

void* GetProcAddress(HMODULE module, const char* name)
{
    if (!module || !name)
        return nullptr;
    dlerror();
    void* symbol = dlsym(module, name);
    if (!symbol) {
        const char* why = dlerror();
        lastError = why ? QString::fromLocal8Bit(why) : QStringLiteral("no symbol %1").arg(QLatin1String(name));
    }
    return symbol;
}

bool FreeLibrary(HMODULE module)
{
    return module && dlclose(module) == 0;
}

QString LastLibraryError()
{
    return lastError;
}

HINSTANCE ModuleInstance(const void* addressInModule)
{
    Dl_info info{};
    if (!dladdr(addressInModule, &info))
        return nullptr;
    return info.dli_fbase;
}

QString ModuleFileName(const void* addressInModule)
{
    Dl_info info{};
    if (!dladdr(addressInModule, &info) || !info.dli_fname)
        return {};
    return QFile::decodeName(info.dli_fname);
}

} // namespace platform
