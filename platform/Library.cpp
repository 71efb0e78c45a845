#include "platform/Library.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>
#include <link.h>
#include <sys/auxv.h>
#include <unistd.h>

namespace platform {

namespace {

thread_local QString lastError;

// The current folder when this library was loaded, for the process's program its start folder:
// names the loader recorded relative to it stay resolvable after the folder changes.
const QString& startFolder()
{
    static const QString folder = QDir::currentPath();
    return folder;
}
[[maybe_unused]] const QString& startFolderAtLoad = startFolder();

QString absoluteName(const QString& file)
{
    return QDir::cleanPath(QDir(startFolder()).absoluteFilePath(file));
}

// The program by its file: the loader keeps no name for it, and argv[0] may be relative or a bare
// name found on PATH.
QString programFileName()
{
    char path[4096];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n > 0) {
        path[n] = '\0';
        return QFile::decodeName(path);
    }
    // Without /proc: the name the program was started by, relative to its start folder.
    const auto* started = reinterpret_cast<const char*>(getauxval(AT_EXECFN));
    return started && *started ? absoluteName(QFile::decodeName(started)) : QString();
}

// The loaded file whose mapping holds the address. The loader looks it up in its table of mapped
// ranges; dladdr would also walk every symbol of the file for the nearest one, and Qt's libraries
// export thousands (the host asks once for every widget when the module is unloaded).
bool findObject(const void* address, dl_find_object& found)
{
    return _dl_find_object(const_cast<void*>(address), &found) == 0;
}

} // namespace

HMODULE LoadLibrary(const QString& fileName)
{
    // The loader keeps a path as given; made absolute, ModuleFileName stays right when the
    // current folder changes later. A bare name is left to the loader's search.
    const QString name =
        fileName.contains(u'/') && QFileInfo(fileName).isRelative() ? QFileInfo(fileName).absoluteFilePath() : fileName;
    HMODULE module = dlopen(QFile::encodeName(name).constData(), RTLD_NOW | RTLD_LOCAL);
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
    dl_find_object found{};
    if (!findObject(addressInModule, found))
        return nullptr;
    return found.dlfo_map_start;
}

QString ModuleFileName(const void* addressInModule)
{
    dl_find_object found{};
    if (!findObject(addressInModule, found) || !found.dlfo_link_map)
        return {};
    const link_map* map = found.dlfo_link_map;
    // The loader's record of the program itself has an empty name.
    if (!map->l_name || !*map->l_name)
        return programFileName();
    return absoluteName(QFile::decodeName(map->l_name));
}

} // namespace platform
