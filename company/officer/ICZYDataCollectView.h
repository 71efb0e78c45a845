#pragma once

#include "shell/intf/IInterface.h"

// The view through which the host's company manager asks for the tax officer's data. It has no
// GUID: the host keeps the object it was given and calls it directly.
class ICZYDataCollectView : public virtual IInterface
{
public:
    using Parent = IInterface;
    static constexpr TGUID IID{};

    // Shows the officer dialog modally when no officer data exist yet: true once it was shown,
    // false when the data exist (nothing shown) or on failure.
    virtual bool Collect() = 0;
};
