#include "company/exchange/ExchangeChecks.h"

#include <gtest/gtest.h>

namespace {

struct TTextCase
{
    const char* name;
    QString text;
    bool valid;
};

class ActionCodeCheck : public ::testing::TestWithParam<TTextCase>
{
};

TEST_P(ActionCodeCheck, OnlyAPlainCodeNamesAFile)
{
    EXPECT_EQ(exchange::IsValidActionCode(GetParam().text), GetParam().valid);
}

INSTANTIATE_TEST_SUITE_P(Codes, ActionCodeCheck,
                         ::testing::Values(TTextCase{"Reply6058", QStringLiteral("6058"), true},
                                           TTextCase{"LettersAndUnderscore", QStringLiteral("JY_6071a"), true},
                                           TTextCase{"SixteenLong", QStringLiteral("1234567890ABCDEF"), true},
                                           TTextCase{"SeventeenLong", QStringLiteral("1234567890ABCDEFG"), false},
                                           TTextCase{"Empty", QString(), false},
                                           TTextCase{"ParentFolder", QStringLiteral("../x"), false},
                                           TTextCase{"Slash", QStringLiteral("a/b"), false},
                                           TTextCase{"Backslash", QStringLiteral("a\\b"), false},
                                           TTextCase{"Blank", QStringLiteral("60 58"), false},
                                           TTextCase{"Chinese", QStringLiteral("六零"), false}),
                         [](const auto& info) { return std::string(info.param.name); });

class TaxpayerIdCheck : public ::testing::TestWithParam<TTextCase>
{
};

TEST_P(TaxpayerIdCheck, RegistrationsFormOnly)
{
    EXPECT_EQ(exchange::IsValidTaxpayerId(GetParam().text), GetParam().valid);
}

INSTANTIATE_TEST_SUITE_P(Ids, TaxpayerIdCheck,
                         ::testing::Values(TTextCase{"CreditCode", QStringLiteral("91110105MA00B7N85B"), true},
                                           TTextCase{"OldFifteen", QStringLiteral("110105600123456"), true},
                                           TTextCase{"Lowercase", QStringLiteral("91110105ma00b7n85b"), true},
                                           TTextCase{"Twenty", QStringLiteral("12345678901234567890"), true},
                                           TTextCase{"TwentyOne", QStringLiteral("123456789012345678901"), false},
                                           TTextCase{"Empty", QString(), false},
                                           TTextCase{"ParentFolder", QStringLiteral("../x"), false},
                                           TTextCase{"Quote", QStringLiteral("911' OR '1'='1"), false},
                                           TTextCase{"Blank", QStringLiteral("9111 0105"), false},
                                           TTextCase{"FullWidthDigit", QStringLiteral("９１１１"), false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ExchangeChecks, SecretsShowTheirBeginningAndLength)
{
    EXPECT_EQ(exchange::MaskSecret(QStringLiteral("BJ-TICKET-0001")), QStringLiteral("BJ-T***14"));
    EXPECT_EQ(exchange::MaskSecret(QStringLiteral("ab")), QStringLiteral("ab***2"));
    EXPECT_EQ(exchange::MaskSecret(QString()), QStringLiteral("***0"));
}

TEST(ExchangeChecks, PreviousMonthIsTheDayBeforeTheFirst)
{
    struct Case
    {
        QDate today;
        const char* period;
    };
    const Case cases[] = {
        {QDate(2027, 1, 1), "202612"},  {QDate(2027, 1, 31), "202612"},  {QDate(2026, 3, 1), "202602"},
        {QDate(2024, 3, 31), "202402"}, {QDate(2026, 12, 31), "202611"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(exchange::PreviousMonth(c.today), QLatin1String(c.period)) << c.today.toString().toStdString();
}

TEST(ExchangeChecks, XmlEscapeCoversTheFiveSpecialCharacters)
{
    EXPECT_EQ(exchange::XmlEscape(QStringLiteral("a&b<c>\"d'e")), QStringLiteral("a&amp;b&lt;c&gt;&quot;d&apos;e"));
    EXPECT_EQ(exchange::XmlEscape(QStringLiteral("北京")), QStringLiteral("北京"));
}

} // namespace
