#pragma once

#include "shell/intf/IInterface.h"

// The password log-in form as a view: no GUID, one method.
class ITFrmKPRXLoginView : public virtual IInterface
{
public:
    using Parent = IInterface;
    static constexpr TGUID IID{};

    // Shows the form modally; true when the right password was given.
    virtual bool ShowLongin() = 0;
};
