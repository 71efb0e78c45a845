#include "host/services/store/TCodeDictionary.h"

#include <QStringList>

TCodeDict::TCodeDict(std::vector<TCodeEntry> entries)
    : entries_(std::move(entries))
{
}

QString TCodeDict::GetNames()
{
    QStringList names;
    for (const TCodeEntry& e : entries_)
        names << e.name;
    return names.join(u'\n');
}

QString TCodeDict::GetCode(const QString& Name)
{
    for (const TCodeEntry& e : entries_) {
        if (e.name == Name)
            return e.code;
    }
    return QString();
}

QString TCodeDict::GetName(const QString& Code)
{
    const QString code = Code.trimmed();
    for (const TCodeEntry& e : entries_) {
        if (e.code == code)
            return e.name;
    }
    return QString();
}

TRegionDict::TRegionDict(std::vector<TCodeEntry> regions)
    : regions_(std::move(regions))
{
}

QString TRegionDict::GetRegionName(const QString& Code)
{
    const QString code = Code.trimmed();
    for (const TCodeEntry& e : regions_) {
        if (e.code == code)
            return e.name;
    }
    return QString();
}

TWageDict::TWageDict(double annual, double monthly, double housingFundCap, std::vector<TWageValidity> validities)
    : annual_(annual)
    , monthly_(monthly)
    , housingFundCap_(housingFundCap)
    , validities_(std::move(validities))
{
}

double TWageDict::GetAnnualAverageWage()
{
    return annual_;
}

double TWageDict::GetMonthlyAverageWage()
{
    return monthly_;
}

double TWageDict::GetHousingFundCap()
{
    return housingFundCap_;
}

const TWageValidity* TWageDict::covering(const QString& period) const
{
    QString digits;
    for (const QChar c : period) {
        if (c.isDigit())
            digits += c;
    }
    if (digits.size() < 6)
        return nullptr;
    // Any day of the month lies in the same validity: they begin and end on month bounds.
    const QString day = digits.left(6) + QStringLiteral("01");
    for (const TWageValidity& v : validities_) {
        if (day >= v.from && day <= v.to)
            return &v;
    }
    return nullptr;
}

QString TWageDict::GetValidFrom(const QString& Period)
{
    const TWageValidity* v = covering(Period);
    return v ? v->from : QString();
}

QString TWageDict::GetValidTo(const QString& Period)
{
    const TWageValidity* v = covering(Period);
    return v ? v->to : QString();
}

std::vector<TCodeEntry> TCodeDictionary::IdTypes()
{
    return {
        {QStringLiteral("201"), QStringLiteral("居民身份证")},
        {QStringLiteral("208"), QStringLiteral("中国护照")},
        {QStringLiteral("210"), QStringLiteral("港澳居民来往内地通行证")},
        {QStringLiteral("213"), QStringLiteral("台湾居民来往大陆通行证")},
        {QStringLiteral("227"), QStringLiteral("外国护照")},
        {QStringLiteral("233"), QStringLiteral("外国人永久居留身份证")},
        {QStringLiteral("237"), QStringLiteral("港澳居民居住证")},
        {QStringLiteral("238"), QStringLiteral("台湾居民居住证")},
    };
}

std::vector<TCodeEntry> TCodeDictionary::Regions()
{
    return {
        {QStringLiteral("110000"), QStringLiteral("北京市")},
        {QStringLiteral("120000"), QStringLiteral("天津市")},
        {QStringLiteral("310000"), QStringLiteral("上海市")},
        {QStringLiteral("320000"), QStringLiteral("江苏省")},
        {QStringLiteral("330000"), QStringLiteral("浙江省")},
        {QStringLiteral("350000"), QStringLiteral("福建省")},
        {QStringLiteral("440000"), QStringLiteral("广东省")},
        {QStringLiteral("650000"), QStringLiteral("新疆维吾尔自治区")},
    };
}

// The wage figures are the host's sample data, not any region's published figures: the monthly
// wage is a twelfth of the annual one and the fund cap 12% of three monthly wages, as the rules go.
TCodeDictionary::TCodeDictionary()
    : idTypes_(std::make_shared<TCodeDict>(IdTypes()))
    , wages_(std::make_shared<TWageDict>(126000.0, 10500.0, 3780.0,
                                         std::vector<TWageValidity>{
                                             {QStringLiteral("20230701"), QStringLiteral("20240630")},
                                             {QStringLiteral("20240701"), QStringLiteral("99999999")},
                                         }))
    , regions_(std::make_shared<TRegionDict>(Regions()))
{
}

std::shared_ptr<IInterface> TCodeDictionary::GetIdTypeDict()
{
    return idTypes_;
}

std::shared_ptr<IInterface> TCodeDictionary::GetWageDict()
{
    return wages_;
}

std::shared_ptr<IInterface> TCodeDictionary::GetRegionDict()
{
    return regions_;
}
