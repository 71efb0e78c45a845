#pragma once

#include "host/services/HostServicesGlobal.h"

#include "shell/intf/f_CodeDictIntf.h"

#include <QString>

#include <memory>
#include <vector>

// One code and its name.
struct TCodeEntry
{
    QString code;
    QString name;
};

// A fixed list of codes and names, in the list's order.
class QVSERVICES_EXPORT TCodeDict : public TInterfacedObject<ICodeDict>
{
public:
    explicit TCodeDict(std::vector<TCodeEntry> entries);

    QString GetNames() override;
    QString GetCode(const QString& Name) override;
    QString GetName(const QString& Code) override;

    const std::vector<TCodeEntry>& Entries() const { return entries_; }

private:
    const std::vector<TCodeEntry> entries_;
};

class QVSERVICES_EXPORT TRegionDict : public TInterfacedObject<IRegionDict>
{
public:
    explicit TRegionDict(std::vector<TCodeEntry> regions);

    QString GetRegionName(const QString& Code) override;

private:
    const std::vector<TCodeEntry> regions_;
};

// One validity of the wage figures; to "99999999" for an open end.
struct TWageValidity
{
    QString from;
    QString to;
};

class QVSERVICES_EXPORT TWageDict : public TInterfacedObject<IWageDict>
{
public:
    TWageDict(double annual, double monthly, double housingFundCap, std::vector<TWageValidity> validities);

    double GetAnnualAverageWage() override;
    double GetMonthlyAverageWage() override;
    double GetHousingFundCap() override;
    // Period as "yyyyMM" (longer date texts are cut to their month); empty when no validity covers it.
    QString GetValidFrom(const QString& Period) override;
    QString GetValidTo(const QString& Period) override;

private:
    const TWageValidity* covering(const QString& period) const;

    const double annual_;
    const double monthly_;
    const double housingFundCap_;
    const std::vector<TWageValidity> validities_;
};

// The host's code dictionary: fixed data, the same dictionary objects on every call.
class QVSERVICES_EXPORT TCodeDictionary : public TInterfacedObject<ICodeDictionary>
{
public:
    TCodeDictionary();

    std::shared_ptr<IInterface> GetIdTypeDict() override;
    std::shared_ptr<IInterface> GetWageDict() override;
    std::shared_ptr<IInterface> GetRegionDict() override;

    // Host side: the data the dictionaries answer.
    static std::vector<TCodeEntry> IdTypes();
    static std::vector<TCodeEntry> Regions();

private:
    const std::shared_ptr<TCodeDict> idTypes_;
    const std::shared_ptr<TWageDict> wages_;
    const std::shared_ptr<TRegionDict> regions_;
};
