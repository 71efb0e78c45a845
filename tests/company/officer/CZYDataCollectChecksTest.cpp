#include "company/officer/CZYDataCollectChecks.h"

#include <gtest/gtest.h>

namespace {

struct TCheckCase
{
    const char* label;
    TOfficerInput input;
    const char* focus; // null: all checks pass
    const char16_t* message;
};

void PrintTo(const TCheckCase& c, std::ostream* os)
{
    *os << c.label;
}

bool elevenDigits(const QString& s)
{
    return s.size() == 11 && s.startsWith(QLatin1Char('1'));
}

class CZYDataCollectChecks : public ::testing::TestWithParam<TCheckCase>
{
};

TEST_P(CZYDataCollectChecks, FirstFailingCheckNamesItsFieldAndMessage)
{
    const TCheckCase& c = GetParam();
    const auto failure = CheckOfficerInput(c.input, elevenDigits);
    if (!c.focus) {
        EXPECT_FALSE(failure.has_value());
        return;
    }
    ASSERT_TRUE(failure.has_value());
    EXPECT_STREQ(failure->objectName, c.focus);
    EXPECT_EQ(failure->message, QString::fromUtf16(c.message));
}

const TCheckCase checkCases[] = {
    {"AllGiven", {u"张三"_qs, u"13800138000"_qs, {}, u"办税员"_qs, {}}, nullptr, u""},
    {"NameEmptyComesFirst", {{}, {}, {}, {}, {}}, "edt_XM", u"请输入姓名。"},
    {"MobileEmpty", {u"张三"_qs, {}, {}, {}, {}}, "edt_SJ", u"请输入手机号码。"},
    {"MobileOfTenDigits",
     {u"张三"_qs, u"1380013800"_qs, {}, u"办税员"_qs, {}},
     "edt_SJ",
     u"请填写办税人员正确的11位手机号码（只能填写数字）。"},
    {"PositionEmpty", {u"张三"_qs, u"13800138000"_qs, {}, {}, {}}, "cbb_GW", u"请选择岗位。"},
};

INSTANTIATE_TEST_SUITE_P(Rules, CZYDataCollectChecks, ::testing::ValuesIn(checkCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(CZYDataCollectKeys, FilterLetsDigitsAndCopyPasteBackspaceEnterThrough)
{
    struct TKey
    {
        int key;
        Qt::KeyboardModifiers mods;
        const char* text;
        bool mobile; // accepted by the mobile edit
        bool phone; // accepted by the telephone edit
    };
    const TKey keys[] = {
        {Qt::Key_5, Qt::NoModifier, "5", true, true},           {Qt::Key_Minus, Qt::NoModifier, "-", false, true},
        {Qt::Key_A, Qt::NoModifier, "a", false, false},         {Qt::Key_Space, Qt::NoModifier, " ", false, false},
        {Qt::Key_C, Qt::ControlModifier, "c", true, true}, // copy, 3
        {Qt::Key_V, Qt::ControlModifier, "v", true, true}, // paste, 22
        {Qt::Key_A, Qt::ControlModifier, "a", false, false}, // 1
        {Qt::Key_X, Qt::ControlModifier, "", false, false}, // 24
        {Qt::Key_Backspace, Qt::NoModifier, "\b", true, true},  {Qt::Key_Return, Qt::NoModifier, "\r", true, true},
        {Qt::Key_Escape, Qt::NoModifier, "\x1b", false, false},
    };
    for (const TKey& k : keys) {
        const auto typed = TypedChar(k.key, k.mods, QString::fromLatin1(k.text));
        ASSERT_TRUE(typed.has_value()) << k.key;
        EXPECT_EQ(KeyCharAccepted(*typed, false), k.mobile) << k.key << " " << k.text;
        EXPECT_EQ(KeyCharAccepted(*typed, true), k.phone) << k.key << " " << k.text;
    }
    // Keys that type nothing are never filtered.
    for (int key : {int(Qt::Key_Left), int(Qt::Key_Delete), int(Qt::Key_Tab), int(Qt::Key_Home)})
        EXPECT_FALSE(TypedChar(key, Qt::NoModifier, key == Qt::Key_Delete ? u"\x7f"_qs : QString()).has_value()) << key;
    EXPECT_EQ(FilterTypedText(u"１3a-8中"_qs, true), u"3-8"_qs);
}

TEST(CZYDataCollectPositions, OneItemPerLine)
{
    EXPECT_EQ(PositionItems(u"办税员\n财务负责人"_qs), (QStringList{u"办税员"_qs, u"财务负责人"_qs}));
    EXPECT_EQ(PositionItems(u"办税员\r\n其他\r\n"_qs), (QStringList{u"办税员"_qs, u"其他"_qs}));
    EXPECT_EQ(PositionItems(u"\n其他"_qs), (QStringList{QString(), u"其他"_qs}));
    EXPECT_TRUE(PositionItems(QString()).isEmpty());
}

} // namespace
