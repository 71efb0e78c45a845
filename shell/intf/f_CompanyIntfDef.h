#pragma once

#include "shell/intf/IInterface.h"

class ICompanyInterface : public virtual IInterface
{
public:
    using Parent = IInterface;
    static constexpr TGUID IID = makeGuid("{41EC0904-01B3-4091-BB13-B60C984B0E51}");
    // 27 own operations
};
