#pragma once

#include "shell/intf/IInterface.h"

// The host's code dictionary. Its getters answer plain interfaces; ask them for ICodeDict,
// IRegionDict or IWageDict with Supports<>.
class ICodeDictionary : public virtual IInterface
{
public:
    using Parent = IInterface;
    static constexpr TGUID IID = makeGuid("{5E66734C-D7F6-412E-BB11-75A736E78733}");

    // ID types (证照类型): an ICodeDict.
    virtual std::shared_ptr<IInterface> GetIdTypeDict() = 0; // slot 20
    // Average wages and the housing-fund cap: an IWageDict.
    virtual std::shared_ptr<IInterface> GetWageDict() = 0;   // slot 32
    // Regions: an IRegionDict.
    virtual std::shared_ptr<IInterface> GetRegionDict() = 0; // slot 39
};

// The three dictionaries are declared by us: nothing fixes their method tables, so their operations
// carry no slot numbers, and they are asked for by type, not by GUID.

// Codes and their names, in the dictionary's order.
class ICodeDict : public virtual IInterface
{
public:
    using Parent = IInterface;
    static constexpr TGUID IID{};

    // Every name, one a line.
    virtual QString GetNames() = 0;
    // Empty when no entry has that name. Codes are texts: an ID-type code is a number written out.
    virtual QString GetCode(const QString& Name) = 0;
    // Empty when no entry has that code.
    virtual QString GetName(const QString& Code) = 0;
};

class IRegionDict : public virtual IInterface
{
public:
    using Parent = IInterface;
    static constexpr TGUID IID{};

    // Empty for an unknown code.
    virtual QString GetRegionName(const QString& Code) = 0;
};

// The tax base data of the current region.
class IWageDict : public virtual IInterface
{
public:
    using Parent = IInterface;
    static constexpr TGUID IID{};

    // Amounts in yuan.
    virtual double GetAnnualAverageWage() = 0;
    virtual double GetMonthlyAverageWage() = 0;
    virtual double GetHousingFundCap() = 0;
    // Dates of the validity that covers Period, as "yyyyMMdd"; "99999999" for an open end.
    virtual QString GetValidFrom(const QString& Period) = 0;
    virtual QString GetValidTo(const QString& Period) = 0;
};
