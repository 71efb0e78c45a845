#pragma once

#include "shell/intf/IInterface.h"

class IDBObject : public virtual IInterface
{
public:
    using Parent = IInterface;
    static constexpr TGUID IID = makeGuid("{55873A85-864C-407D-9755-0702B5FC0F38}");
    // 2 own operations, slots 3 and 4
};

class IDBMechanism : public virtual IDBObject
{
public:
    using Parent = IDBObject;
    static constexpr TGUID IID = makeGuid("{0A375635-B6CB-4859-8E08-AD839F88BF38}");
    // 46 own operations
};
