#pragma once

#include "shell/intf/f_BusinessIntf.h"
#include "shell/intf/f_CommonIntf.h"

class IDeclareInfo;
class IDeclareInfos;

// One company's declaration state for a period.
class IDeclareInfo : public virtual IBusinessObject
{
public:
    using Parent = IBusinessObject;
    static constexpr TGUID IID = makeGuid("{FC769854-76BD-4AFD-B9B9-02DD6DE4E9D3}");
    // 83 own operations
    // Slots before the first own one belong to IBusinessObject; those the module calls on this interface
    // are declared here.

    virtual QString GetStateSortText() = 0; // slot 20
    virtual qint32 GetDeclareState() = 0;   // slot 78
    virtual QString GetStateText() = 0;     // slot 91
};

class IDeclareInfos : public virtual ISortItems
{
public:
    using Parent = ISortItems;
    static constexpr TGUID IID = makeGuid("{30ADC36B-B6BC-434E-AE9E-FAE9E602C732}");
    // 19 own operations
    // Slots before the first own one belong to ISortItems; those the module calls on this interface
    // are declared here.

    virtual std::shared_ptr<IDeclareInfo> GetItem(qint32 Index) = 0; // slot 16
    virtual void Clear() = 0;                                        // slot 19
    // -1 when the company has no declaration in the list.
    virtual qint32 IndexOfCompany(qint32 CompanyId) = 0;             // slot 32
};

// Obtained from IGlobalAccess.GetDeclareInfoService.
class IDeclareInfoService : public virtual IInterface
{
public:
    using Parent = IInterface;
    static constexpr TGUID IID{};

    virtual std::shared_ptr<IErrorInfo> GetLastError() = 0;       // slot 3
    virtual QString GetCurrentPeriod() = 0;                       // slot 10
    virtual std::shared_ptr<IDeclareInfos> NewDeclareInfos() = 0; // slot 32
    // 0 on success; CompanyId -1 loads every company's.
    virtual qint32 LoadDeclareInfos(std::shared_ptr<IDeclareInfos>& List, const QString& Period,
                                    qint32 CompanyId = -1) = 0;   // slot 42
};
