#pragma once

#include "shell/intf/IInterface.h"

class IIdentityParam;

// Between the log-in viewer and the QR-code query: start a query for a code, or stop it.
class IQRCodeLogin : public virtual IInterface
{
public:
    using Parent = IInterface;
    static constexpr TGUID IID{};

    virtual void Login(const std::shared_ptr<IIdentityParam>& Param) = 0;
    virtual void Abort() = 0;
};
