#pragma once

#include "shell/intf/IInterface.h"

// The host's named global values; obtained from IServiceFactory.GetGlobalVars.
class IGlobalVarList : public virtual IInterface
{
public:
    using Parent = IInterface;
    static constexpr TGUID IID{};

    virtual void AddValue(const QString& Name, QString& Value, qint32 Flag = 0) = 0; // slot 15
    // -1 when there is no value of that name.
    virtual qint32 IndexOf(const QString& Name) = 0;                                 // slot 17
};
