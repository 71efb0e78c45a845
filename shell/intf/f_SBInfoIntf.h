#pragma once

#include "shell/intf/f_BaseVarIntf.h"

class ISBInfo : public virtual IBaseGlobalVar
{
public:
    using Parent = IBaseGlobalVar;
    static constexpr TGUID IID = makeGuid("{B88D78E5-4778-4F46-A6F5-DC1F1CDA4FAC}");
    // 35 own operations
};
