#pragma once

#include <QtGlobal>

#include <memory>

class IKjywrInfo;

// What the multi-company manager form asks of the company manager that shows it: the checks before
// a company is entered, the moment of entering kept, and the region's add-company form. The
// company manager hands itself over when it shows the form, so the form needs nothing else of it.
class IMutilCompanyMgrCore
{
public:
    virtual ~IMutilCompanyMgrCore() = default;

    // Whether Company may be entered; every caller passes Mode 0 and false.
    virtual bool CanEnterCompany(const std::shared_ptr<IKjywrInfo>& Company, quint8 Mode,
                                 bool StopOnIdentityFailure) = 0;
    // The tick count of the moment the user entered a company, as stored last.
    virtual qint64 GetEnterTick() const = 0;
    virtual void SetEnterTick(qint64 Value) = 0;
    // The region's add-company form (the declaration-password form in SBMM mode): true when a
    // company was registered.
    virtual bool AddCompany() = 0;
};
