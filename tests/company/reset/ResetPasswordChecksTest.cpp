#include "company/reset/ResetPasswordChecks.h"

#include <gtest/gtest.h>

using namespace resetpwd;

namespace {
std::vector<RNsrInfo> persons()
{
    return {{201, QStringLiteral("张三"), QStringLiteral("110101199001011234"), false},
            {208, QStringLiteral("Li Si"), QStringLiteral("E12345678"), false},
            {201, QStringLiteral("张三"), QStringLiteral("110101199001011234"), false}};
}
} // namespace

TEST(ResetPasswordChecks, RowsInUseAreOnePerPersonUpToThree)
{
    EXPECT_EQ(RowsInUse(0), 0);
    EXPECT_EQ(RowsInUse(1), 1);
    EXPECT_EQ(RowsInUse(2), 2);
    EXPECT_EQ(RowsInUse(3), 3);
    EXPECT_EQ(RowsInUse(5), 3);
}

TEST(ResetPasswordChecks, EachRowTakesADifferentPerson)
{
    auto table = persons();
    const TIdentityInput zhang{QStringLiteral("张三"), 201, QStringLiteral("居民身份证"),
                               QStringLiteral("110101199001011234")};
    EXPECT_FALSE(MatchPerson(table, zhang, 1));
    EXPECT_TRUE(table[0].matched);
    EXPECT_FALSE(MatchPerson(table, zhang, 2)) << "the table holds him twice";
    EXPECT_TRUE(table[2].matched);
    const auto third = MatchPerson(table, zhang, 3);
    ASSERT_TRUE(third);
    EXPECT_STREQ(third->objectName, "edtXM3");
    EXPECT_EQ(third->message, QStringLiteral("姓名：张三 证照类型：居民身份证 证照号码：110101199001011234\n\r"
                                             "在系统中不存在，请重新输入！"));
    ClearMatches(table);
    EXPECT_FALSE(table[0].matched || table[1].matched || table[2].matched);
}

TEST(ResetPasswordChecks, MatchIsExactAndCaseSensitive)
{
    auto table = persons();
    EXPECT_TRUE(MatchPerson(table, {QStringLiteral("li si"), 208, QString(), QStringLiteral("E12345678")}, 1));
    EXPECT_TRUE(MatchPerson(table, {QStringLiteral("Li Si"), 208, QString(), QStringLiteral("e12345678")}, 1));
    EXPECT_TRUE(MatchPerson(table, {QStringLiteral("Li Si"), 201, QString(), QStringLiteral("E12345678")}, 1));
    EXPECT_FALSE(MatchPerson(table, {QStringLiteral("Li Si"), 208, QString(), QStringLiteral("E12345678")}, 1));
}

TEST(ResetPasswordChecks, EmptyFieldNamesTheFirstEmptyControl)
{
    auto table = persons();
    const QString empty = QStringLiteral("姓名、证照类型、证照号码不能为空！");
    const auto noName = MatchPerson(table, {QString(), 201, QString(), QStringLiteral("1")}, 2);
    ASSERT_TRUE(noName);
    EXPECT_EQ(noName->message, empty);
    EXPECT_STREQ(noName->objectName, "edtXM2");
    const auto noType = MatchPerson(table, {QStringLiteral("张三"), 0, QString(), QStringLiteral("1")}, 2);
    ASSERT_TRUE(noType);
    EXPECT_STREQ(noType->objectName, "cboZZLX2");
    const auto noNumber = MatchPerson(table, {QStringLiteral("张三"), 201, QString(), QString()}, 3);
    ASSERT_TRUE(noNumber);
    EXPECT_STREQ(noNumber->objectName, "edtZZHM3");
}

TEST(ResetPasswordChecks, PasswordEmptinessThenEquality)
{
    const QString caption = QStringLiteral("请输入登录密码：");
    EXPECT_EQ(EmptyPasswordMessage(caption), QStringLiteral("请输入登录密码。"));
    const auto both = CheckNewPassword(QStringLiteral("  "), QString(), caption);
    ASSERT_TRUE(both);
    EXPECT_EQ(both->message, QStringLiteral("请输入登录密码。"));
    const auto one = CheckNewPassword(QString(), QStringLiteral("abc12345"), caption);
    ASSERT_TRUE(one);
    EXPECT_EQ(one->message, QStringLiteral("两次输入的密码不一致。"));
    EXPECT_TRUE(CheckNewPassword(QStringLiteral("Abc12345"), QStringLiteral("abc12345"), caption));
    EXPECT_FALSE(CheckNewPassword(QStringLiteral(" abc12345"), QStringLiteral("abc12345 "), caption));
    EXPECT_EQ(TypeCodeOf(QStringLiteral("201")), 201);
    EXPECT_EQ(TypeCodeOf(QString()), 0);
    EXPECT_EQ(TypeCodeOf(QStringLiteral("x")), 0);
}
