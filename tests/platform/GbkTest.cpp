#include "platform/Gbk.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>

TEST(Gbk, RoundTripsChineseAndCountsTwoBytesPerCharacter)
{
    const QString text = QStringLiteral("扣缴义务人ABC");
    const QByteArray bytes = gbk::fromUnicode(text);
    EXPECT_EQ(bytes.size(), 13);
    EXPECT_EQ(gbk::byteLength(text), 13);
    EXPECT_EQ(gbk::toUnicode(bytes), text);
    EXPECT_TRUE(gbk::isLeadByte(static_cast<uchar>(bytes[0])));
    EXPECT_FALSE(gbk::isLeadByte('A'));
}

TEST(Gbk, UnmappableCharactersAndBrokenBytesBecomeQuestionMarks)
{
    EXPECT_EQ(gbk::fromUnicode(QStringLiteral("a😀b")), QByteArray("a?b"));
    EXPECT_EQ(gbk::toUnicode(QByteArray("a\x81")), QStringLiteral("a?"));
    EXPECT_EQ(gbk::fromUnicode(QString()), QByteArray(""));
}

TEST(Gbk, TrimCutsCodes32AndBelowOnly)
{
    EXPECT_EQ(gbk::trim(u" \t\r\n\u0001abc d\u001f \t"), QStringLiteral("abc d"));
    EXPECT_EQ(gbk::trim(u"\u3000abc\u3000"), QStringLiteral("\u3000abc\u3000")) << "the ideographic space is text";
    EXPECT_EQ(gbk::trim(u"\u00a0abc\u2003"), QStringLiteral("\u00a0abc\u2003"));
    EXPECT_EQ(gbk::trim(u" \t\u3000 \t"), QStringLiteral("\u3000"));
    EXPECT_EQ(gbk::trim(u"!x!"), QStringLiteral("!x!")) << "33 is the first code kept";
    EXPECT_EQ(gbk::trim(u" \t "), QString());
    EXPECT_EQ(gbk::trim(u""), QString());
    EXPECT_FALSE(gbk::sameText(u"\u3000Abc", u"aBC"));
}

TEST(Gbk, SameTextTrimsAndFoldsOnlyAsciiLetters)
{
    EXPECT_TRUE(gbk::sameText(u" Abc ", u"aBC"));
    EXPECT_FALSE(gbk::sameText(u"Abc", u"aBC", false));
    EXPECT_FALSE(gbk::sameText(u"Ä", u"ä"));
    EXPECT_TRUE(gbk::sameText(u"中文 ", u" 中文"));
}

namespace {

struct TSurrogateCase
{
    const char* name;
    std::u16string_view text;
    QByteArray gbk;
};

// Failures name the case instead of dumping its bytes.
void PrintTo(const TSurrogateCase& c, std::ostream* os)
{
    *os << c.name;
}

class GbkSurrogates : public testing::TestWithParam<TSurrogateCase>
{
};

// "中" is D6 D0 in GBK, "文" is CE C4; \x41 is "A" (a letter would extend the escape before it).
const TSurrogateCase surrogateCases[] = {
    {"HighThenLetter", u"\xD800\x41", "?A"},
    {"HighAtTheEnd", u"A\xD800", "A?"},
    {"LowThenLetter", u"\xDC00\x41", "?A"},
    {"LowAtTheEnd", u"A\xDC00", "A?"},
    {"TwoHighs", u"\xD800\xD800\x41", "??A"},
    {"LowBeforeHigh", u"\xDC00\xD800", "??"},
    {"HighBeforeAPair", u"\xD800\xD83D\xDE00\x41", "??A"},
    {"HighBetweenChinese", u"中\xD800文", "\xD6\xD0?\xCE\xC4"},
    {"PairThenLetter", u"\xD83D\xDE00\x41", "?A"},
};

} // namespace

TEST_P(GbkSurrogates, OneQuestionMarkPerUnpairedSurrogateAndTheNextCharacterKept)
{
    const auto& c = GetParam();
    const QString text = QStringView(c.text.data(), static_cast<qsizetype>(c.text.size())).toString();
    EXPECT_EQ(gbk::fromUnicode(text), c.gbk);
    EXPECT_EQ(gbk::byteLength(text), c.gbk.size());
}

INSTANTIATE_TEST_SUITE_P(Gbk, GbkSurrogates, testing::ValuesIn(surrogateCases),
                         [](const testing::TestParamInfo<TSurrogateCase>& info) {
                             return std::string(info.param.name);
                         });
