#include "Gbk.h"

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
