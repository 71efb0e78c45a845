#pragma once

#include "platform/QvPlatformGlobal.h"

#include <QString>

// A library loaded at run time and bound by export name. Loading fails silently: the handle then
// stays 0 and nothing is bound.
class TBaseDll
{
public:
    explicit TBaseDll(const QString& FileName);
    virtual ~TBaseDll();
    TBaseDll(const TBaseDll&) = delete;
    TBaseDll& operator=(const TBaseDll&) = delete;

    void LoadDll();
    void FreeDll();

    HMODULE Handle() const { return handle_; }
    const QString& FileName() const { return fileName_; }

protected:
    virtual void BindFunctions(HMODULE Handle);
    virtual void UnbindFunctions();

private:
    HMODULE handle_ = nullptr;
    QString fileName_;
};
