#include "shell/ParamStrings.h"

#include <gtest/gtest.h>

namespace {

struct ParamCase
{
    const char* name;
    bool set; // SetParamValue, else GetParamValue
    const char* params;
    const char* item;
    const char* value;
    const char* expected;
};

const ParamCase cases[] = {
    {"GetIgnoresLetterCaseOfName", false, "a=1;b=2;", "B", "", "2"},
    {"GetMissingNameIsEmpty", false, "a=1;b=2;", "c", "", ""},
    {"GetSkipsEmptyValueForLaterOne", false, "a=;a=5", "a", "", "5"},
    {"GetTakesFirstNonEmptyValue", false, "a=5;a=7", "a", "", "5"},
    {"GetDecodesEscapes", false, "x=p&eq%q&lim%r", "x", "", "p=q;r"},
    {"GetEscapesAreCaseSensitive", false, "x=p&EQ%q", "x", "", "p&EQ%q"},
    {"GetLastItemWithoutSeparator", false, "a=1;ExecuteType=2", "executetype", "", "2"},
    {"GetFoldsOnlyAsciiLetters", false, "ä=1;", "Ä", "", ""},
    {"SetIntoEmptyText", true, "", "ExecuteRet", "True", "ExecuteRet=True"},
    {"SetReplacesAndRebuildsWithSeparators", true, "a=1;b=2", "A", "9", "a=9;b=2;"},
    {"SetAppendsAfterTrailingSeparator", true, "a=1;", "c", "x=y", "a=1;c=x&eq%y"},
    {"SetAppendsWithSeparator", true, "a=1", "c", "x=y", "a=1;c=x&eq%y"},
    {"SetDropsEmptyItemsOnRebuild", true, "a=1;;b=2;", "b", "3", "a=1;b=3;"},
    {"SetEmptyValueRemovesItem", true, "a=1;b=2;", "a", "", "b=2;"},
    {"SetEncodesSeparatorInValue", true, "a=1;", "a", "p;q", "a=p&lim%q;"},
    {"SetMatchesOnlyAtTheStartOfAnItem", true, "xa=1", "a", "2", "xa=1;a=2"},
    {"SetFindsTheLastItemWithoutSeparator", true, "x=1;A=5", "a", "6", "x=1;A=6;"},
    {"SetNameHoldingAnItemSeparatorIsAppended", true, "a;b=1", "a;b", "2", "a;b=1;a;b=2"},
    {"SetNameIsTheTextBeforeTheFirstEquals", true, "a=b=1", "a=b", "2", "a=b=1;a=b=2"},
};

void PrintTo(const ParamCase& c, std::ostream* os)
{
    *os << c.name;
}

class ParamStrings : public ::testing::TestWithParam<ParamCase>
{
};

TEST_P(ParamStrings, Case)
{
    const auto& c = GetParam();
    const QString params = QString::fromUtf8(c.params);
    const QString name = QString::fromUtf8(c.item);
    const QString result = c.set ? SetParamValue(params, name, QString::fromUtf8(c.value)) : GetParamValue(params, name);
    EXPECT_EQ(result.toStdString(), std::string(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Table, ParamStrings, ::testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

TEST(ParamStringHelpers, EncodeDecodeRoundTripAndSplit)
{
    const QString raw = QStringLiteral("k=v;w=x;中文");
    EXPECT_EQ(EncodeParamValue(raw), QStringLiteral("k&eq%v&lim%w&eq%x&lim%中文"));
    EXPECT_EQ(DecodeParamValue(EncodeParamValue(raw)), raw);

    QStringList list{QStringLiteral("kept")};
    SplitString(QStringLiteral(";a;;b;"), list, QStringLiteral(";"));
    EXPECT_EQ(list, (QStringList{QStringLiteral("kept"), QStringLiteral("a"), QStringLiteral("b")}));

    EXPECT_EQ(ReplaceAllText(QStringLiteral("aXbxc"), QStringLiteral("x"), QStringLiteral("-"), false),
              QStringLiteral("a-b-c"));
    EXPECT_EQ(ReplaceAllText(QStringLiteral("aXbxc"), QStringLiteral("x"), QStringLiteral("-"), true),
              QStringLiteral("aXb-c"));
    EXPECT_EQ(GetItemValue(u"Name=a=b", u"NAME"), QStringLiteral("a=b"));
    EXPECT_EQ(GetItemValue(u"novalue", u"novalue"), QString());
}
