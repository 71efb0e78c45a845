#include "tests/host/HostSession.h"

#include "host/services/TServiceFactory.h"
#include "host/services/store/TCodeDictionary.h"

#include <gtest/gtest.h>

namespace {

class TCodeDictionaryTest : public HostSession
{
protected:
    std::shared_ptr<ICodeDictionary> dictionary()
    {
        std::shared_ptr<IInterface> intf;
        auto factory = THostServices::instance().Factory();
        EXPECT_TRUE(factory->CreateService(ICodeDictionary::IID.toString(), ICodeDictionary::IID, intf));
        return Supports<ICodeDictionary>(intf);
    }
};

struct CodeCase
{
    const char* name;
    QString code;
    QString text;
};

void PrintTo(const CodeCase& c, std::ostream* os)
{
    *os << c.name;
}

const CodeCase idTypeCases[] = {
    {"ResidentIdCard", QStringLiteral("201"), QStringLiteral("居民身份证")},
    {"ChinesePassport", QStringLiteral("208"), QStringLiteral("中国护照")},
    {"HongKongMacaoPermit", QStringLiteral("210"), QStringLiteral("港澳居民来往内地通行证")},
    {"TaiwanPermit", QStringLiteral("213"), QStringLiteral("台湾居民来往大陆通行证")},
    {"ForeignPassport", QStringLiteral("227"), QStringLiteral("外国护照")},
};

const CodeCase regionCases[] = {
    {"Beijing", QStringLiteral("110000"), QStringLiteral("北京市")},
    {"Shanghai", QStringLiteral("310000"), QStringLiteral("上海市")},
    {"Zhejiang", QStringLiteral("330000"), QStringLiteral("浙江省")},
    {"Guangdong", QStringLiteral("440000"), QStringLiteral("广东省")},
    {"Xinjiang", QStringLiteral("650000"), QStringLiteral("新疆维吾尔自治区")},
};

class TCodeDictionaryIdType : public TCodeDictionaryTest, public ::testing::WithParamInterface<CodeCase>
{
};

class TCodeDictionaryRegion : public TCodeDictionaryTest, public ::testing::WithParamInterface<CodeCase>
{
};

} // namespace

TEST_F(TCodeDictionaryTest, FactoryCreatesTheSessionsDictionary)
{
    auto dict = dictionary();
    ASSERT_NE(dict, nullptr);
    EXPECT_EQ(dict, std::static_pointer_cast<ICodeDictionary>(THostServices::instance().CodeDictionary()));
    EXPECT_NE(Supports<ICodeDict>(dict->GetIdTypeDict()), nullptr);
    EXPECT_NE(Supports<IRegionDict>(dict->GetRegionDict()), nullptr);
    EXPECT_NE(Supports<IWageDict>(dict->GetWageDict()), nullptr);
    EXPECT_EQ(dict->GetIdTypeDict(), dict->GetIdTypeDict()) << "a new dictionary on every call";
}

TEST_P(TCodeDictionaryIdType, AnswersCodeForNameAndNameForCode)
{
    auto ids = Supports<ICodeDict>(dictionary()->GetIdTypeDict());
    ASSERT_NE(ids, nullptr);
    EXPECT_EQ(ids->GetCode(GetParam().text), GetParam().code);
    EXPECT_EQ(ids->GetName(GetParam().code), GetParam().text);
    EXPECT_TRUE(ids->GetNames().split(u'\n').contains(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(TCodeDictionary, TCodeDictionaryIdType, ::testing::ValuesIn(idTypeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(TCodeDictionaryRegion, AnswersTheProvinceName)
{
    auto regions = Supports<IRegionDict>(dictionary()->GetRegionDict());
    ASSERT_NE(regions, nullptr);
    EXPECT_EQ(regions->GetRegionName(GetParam().code), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(TCodeDictionary, TCodeDictionaryRegion, ::testing::ValuesIn(regionCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TCodeDictionaryTest, UnknownCodesAndNamesAnswerEmpty)
{
    auto ids = Supports<ICodeDict>(dictionary()->GetIdTypeDict());
    auto regions = Supports<IRegionDict>(dictionary()->GetRegionDict());
    EXPECT_EQ(ids->GetCode(QStringLiteral("－请选择－")), QString());
    EXPECT_EQ(ids->GetName(QStringLiteral("0")), QString());
    EXPECT_EQ(regions->GetRegionName(QStringLiteral("990000")), QString());
    EXPECT_EQ(regions->GetRegionName(QString()), QString());
    // The names come in the dictionary's order, the resident card first.
    EXPECT_TRUE(ids->GetNames().startsWith(QStringLiteral("居民身份证\n")));
}

TEST_F(TCodeDictionaryTest, WageFiguresAreConsistentAndValidityCoversThePeriod)
{
    auto wages = Supports<IWageDict>(dictionary()->GetWageDict());
    ASSERT_NE(wages, nullptr);
    EXPECT_GT(wages->GetAnnualAverageWage(), 0.0);
    EXPECT_DOUBLE_EQ(wages->GetMonthlyAverageWage() * 12, wages->GetAnnualAverageWage());
    EXPECT_GT(wages->GetHousingFundCap(), 0.0);

    struct
    {
        QString period;
        QString from;
        QString to;
    } const cases[] = {
        {QStringLiteral("202403"), QStringLiteral("20230701"), QStringLiteral("20240630")},
        {QStringLiteral("202406"), QStringLiteral("20230701"), QStringLiteral("20240630")},
        {QStringLiteral("202407"), QStringLiteral("20240701"), QStringLiteral("99999999")},
        {QStringLiteral("203001"), QStringLiteral("20240701"), QStringLiteral("99999999")},
        {QStringLiteral("202206"), QString(), QString()},
        {QStringLiteral("bad"), QString(), QString()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(wages->GetValidFrom(c.period), c.from) << c.period.toStdString();
        EXPECT_EQ(wages->GetValidTo(c.period), c.to) << c.period.toStdString();
    }
}
