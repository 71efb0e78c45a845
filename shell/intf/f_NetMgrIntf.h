#pragma once

#include "shell/intf/IInterface.h"

class IHttpHead : public virtual IInterface
{
public:
    using Parent = IInterface;
    static constexpr TGUID IID = makeGuid("{22EF3F54-EA63-43F8-8D7E-41DDE022FA0A}");
    // 68 own operations
};
