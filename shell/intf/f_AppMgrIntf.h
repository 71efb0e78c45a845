#pragma once

#include "shell/intf/IInterface.h"

// Base of the host's application managers; the module calls none of its own operations.
class IAppManager : public virtual IInterface
{
public:
    using Parent = IInterface;
    static constexpr TGUID IID = makeGuid("{A027BC1A-098B-4C80-AD9E-6E4A89B67E79}");
    // 6 own operations, slots 3 to 8
};
