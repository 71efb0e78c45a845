#include "shell/TBaseDll.h"

#include "platform/Library.h"

#include <QFileInfo>

TBaseDll::TBaseDll(const QString& FileName)
    : fileName_(FileName)
{
    // A derived class binds in its own constructor: its BindFunctions is not reachable from here.
}

TBaseDll::~TBaseDll()
{
    FreeDll();
}

void TBaseDll::LoadDll()
{
    if (handle_ || !QFileInfo::exists(fileName_))
        return;
    handle_ = platform::LoadLibrary(fileName_);
    if (handle_)
        BindFunctions(handle_);
}

void TBaseDll::FreeDll()
{
    if (!handle_)
        return;
    // Nothing bound may point into the library once it is gone.
    UnbindFunctions();
    if (platform::FreeLibrary(handle_))
        handle_ = nullptr;
}

void TBaseDll::BindFunctions(HMODULE)
{
}

void TBaseDll::UnbindFunctions()
{
}
