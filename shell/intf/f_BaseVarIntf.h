#pragma once

#include "shell/intf/IInterface.h"

// Base of the host's global value sets (system configuration, declaration data).
class IBaseGlobalVar : public virtual IInterface
{
public:
    using Parent = IInterface;
    static constexpr TGUID IID = makeGuid("{C37BA75E-5542-4640-9DF1-A5D237A07273}");
    // 7 own operations, slots 3 to 9
};
