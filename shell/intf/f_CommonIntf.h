#pragma once

#include "shell/intf/IInterface.h"

// Error information that host operations leave behind; kind 2 means the message names a result file.
class IErrorInfo : public virtual IInterface
{
public:
    using Parent = IInterface;
    static constexpr TGUID IID = makeGuid("{47E59546-745A-4695-BB19-1B2166794D00}");
    // 10 own operations

    virtual qint32 GetKind() = 0;                                  // slot 3
    virtual QString GetMessage() = 0;                              // slot 4
    virtual void SetError(qint32 Code, const QString& Msg) = 0;    // slot 10
};

class IItems : public virtual IInterface
{
public:
    using Parent = IInterface;
    static constexpr TGUID IID = makeGuid("{0D9245BA-BE8E-4BD3-A675-9062D92C523F}");
    // 12 own operations, slots 3 to 14; the module calls them through the derived lists
};

class ISortItems : public virtual IItems
{
public:
    using Parent = IItems;
    static constexpr TGUID IID = makeGuid("{0A261F8C-0688-483D-AEB8-B6F201F4B1FB}");
    // 3 own operations, slots 15 to 17
};

// The host function named "NewErrorInfo" (IServiceFactory.GetProcAddressByName): stores a new,
// empty error object in *Info.
using TNewErrorInfoProc = void (*)(std::shared_ptr<IErrorInfo>* Info);
