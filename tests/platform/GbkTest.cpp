#include "platform/Gbk.h"

#include <gtest/gtest.h>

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

TEST(Gbk, SameTextTrimsAndFoldsOnlyAsciiLetters)
{
    EXPECT_TRUE(gbk::sameText(u" Abc ", u"aBC"));
    EXPECT_FALSE(gbk::sameText(u"Abc", u"aBC", false));
    EXPECT_FALSE(gbk::sameText(u"Ä", u"ä"));
    EXPECT_TRUE(gbk::sameText(u"中文 ", u" 中文"));
}
