#pragma once

#include "shell/intf/IInterface.h"

// Base of the host's business records. The derived interfaces declare the operations of its slots
// that the module calls, because they name them (and type them) per record.
class IBusinessObject : public virtual IInterface
{
public:
    using Parent = IInterface;
    static constexpr TGUID IID = makeGuid("{925E9B5F-73A0-40C5-BA2A-36DFC8282801}");
    // 21 own operations, slots 3 to 23
};
