// Every check table trims as the host does: blanks, tabs and the other codes up to 32 are cut at
// both ends, the ideographic space U+3000 is text like any other character.
#include "company/reset/ResetPasswordChecks.h"
#include "company/wizard/BaseInfoChecks.h"
#include "company/wizard/RegStepChecks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>

namespace {

const QString wide = QStringLiteral("\u3000");
// A blank and a tab at each end.
QString padded(const QString& text)
{
    return QStringLiteral(" \t") + text + QStringLiteral("\t ");
}

// The host's format: letters, digits and "-" only.
bool hostFormat(const QString& id)
{
    return !id.isEmpty() && std::all_of(id.begin(), id.end(), [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'-';
    });
}

struct TrimCase
{
    const char* name;
    std::function<std::optional<TCheckFailure>()> check;
    const char* message; // the first failure's message, empty when everything passes
};

void PrintTo(const TrimCase& c, std::ostream* os)
{
    *os << c.name;
}

class CheckTrim : public ::testing::TestWithParam<TrimCase>
{
};

TStdBaseInfo stdInfo(const QString& id, const QString& confirmation, const QString& name)
{
    return TStdBaseInfo{id, confirmation, name, false};
}

TShBaseInfo shInfo(TShRegisterMode mode, const QString& account, const QString& id, const QString& confirmation,
                   const QString& privateKey, const QString& name)
{
    return TShBaseInfo{mode, account, id, confirmation, privateKey, name};
}

const QString id = QStringLiteral("91310000MA0000001X");
const QString projectNumber = QStringLiteral("12345678901234W");

const TrimCase trimCases[] = {
    {"StdIdOfBlanksAndTabsIsEmpty",
     [] { return CheckStdBaseInfo(stdInfo(padded(QString()), id, QStringLiteral("甲")), hostFormat); },
     "请输入纳税人识别号。"},
    {"StdIdOfAWideSpaceIsText", [] { return CheckStdBaseInfo(stdInfo(wide, id, QStringLiteral("甲")), hostFormat); },
     "您输入的纳税人识别号格式不正确，只允许输入数字或字母。"},
    {"StdPaddedIdEqualsItsConfirmation",
     [] {
         return CheckStdBaseInfo(stdInfo(QStringLiteral("A1"), padded(QStringLiteral("A1")), QStringLiteral("甲")),
                                 hostFormat);
     },
     ""},
    {"StdWideSpaceMakesTheConfirmationDiffer",
     [] { return CheckStdBaseInfo(stdInfo(id, id + wide, QStringLiteral("甲")), hostFormat); },
     "您两次输入的纳税人识别号不一致，请重新输入。"},
    {"StdNameOfBlanksAndTabsIsEmpty", [] { return CheckStdBaseInfo(stdInfo(id, id, padded(QString())), hostFormat); },
     "请输入纳税人名称。"},
    {"StdNameOfAWideSpaceIsAName", [] { return CheckStdBaseInfo(stdInfo(id, id, padded(wide)), hostFormat); }, ""},
    {"SbmmPasswordOfBlanksAndTabsIsEmpty",
     [] {
         return CheckSbmmBaseInfo(TSbmmBaseInfo{id, padded(QString())}, hostFormat);
     },
     "请输入申报密码。"},
    {"SbmmPasswordOfAWideSpaceIsAPassword",
     [] {
         return CheckSbmmBaseInfo(TSbmmBaseInfo{id, wide}, hostFormat);
     },
     ""},
    {"ZjUserOfBlanksAndTabsIsEmpty",
     [] {
         return CheckZjBaseInfo(TZjBaseInfo{padded(QString()), QStringLiteral("pw")});
     },
     "请输入网税系统用户名。"},
    {"ZjUserOfAWideSpaceIsAUser",
     [] {
         return CheckZjBaseInfo(TZjBaseInfo{wide, padded(wide)});
     },
     ""},
    {"ShAccountOfBlanksAndTabsIsEmpty",
     [] {
         return CheckShBaseInfo(shInfo(TShRegisterMode::Certificate, padded(QString()), QString(), QString(),
                                       QStringLiteral("k"), QString()),
                                hostFormat);
     },
     "请输入网上报税账号。"},
    {"ShPrivateKeyOfAWideSpaceIsAKey",
     [] {
         return CheckShBaseInfo(shInfo(TShRegisterMode::Certificate, id, id, QString(), wide, QString()), hostFormat);
     },
     ""},
    {"ShPrivateKeyOfBlanksAndTabsIsEmpty",
     [] {
         return CheckShBaseInfo(shInfo(TShRegisterMode::Certificate, id, id, QString(), padded(QString()), QString()),
                                hostFormat);
     },
     "请输入私钥密码。"},
    {"ShPaddedProjectNumberIsRefused",
     [] {
         return CheckShBaseInfo(shInfo(TShRegisterMode::Media, QString(), padded(projectNumber), padded(projectNumber),
                                       QString(), QStringLiteral("甲")),
                                hostFormat);
     },
     "外建企业请输入14位项目编号即可，请重新输入。"},
    {"ShNewCompanyWideSpaceMakesTheConfirmationDiffer",
     [] {
         return CheckShNewCompany(
             shInfo(TShRegisterMode::DeclarePassword, QString(), id, wide + id, QString(), QString()), hostFormat);
     },
     "您两次输入的纳税人识别号不一致，请重新输入。"},
    {"LoginPasswordOfBlanksAndTabsIsEmpty",
     [] {
         return CheckLoginPassword(TLoginPasswordInput{padded(QString()), padded(QString())});
     },
     "请输入密码。"},
    {"LoginPasswordOfAWideSpaceIsAPassword",
     [] {
         return CheckLoginPassword(TLoginPasswordInput{wide + QStringLiteral("Pw"), wide + QStringLiteral("Pw")});
     },
     ""},
    {"LoginPasswordWithATabAtTheEndIsRefused",
     [] {
         return CheckLoginPassword(TLoginPasswordInput{QStringLiteral("Pw\t"), QStringLiteral("Pw\t")});
     },
     "密码首尾不能包含空格。"},
    {"ResetPasswordsOfBlanksAndTabsAreEmpty",
     [] {
         return std::optional<TCheckFailure>(
             resetpwd::CheckNewPassword(padded(QString()), padded(QString()), QStringLiteral("新密码：")));
     },
     "新密码。"},
    {"ResetPasswordsEqualWhenPadded",
     [] {
         return std::optional<TCheckFailure>(resetpwd::CheckNewPassword(
             padded(QStringLiteral("Pw1")), QStringLiteral("Pw1"), QStringLiteral("新密码：")));
     },
     ""},
    {"ResetWideSpaceMakesThePasswordsDiffer",
     [] {
         return std::optional<TCheckFailure>(resetpwd::CheckNewPassword(
             QStringLiteral("Pw1") + wide, QStringLiteral("Pw1"), QStringLiteral("新密码：")));
     },
     "两次输入的密码不一致。"},
};

} // namespace

TEST_P(CheckTrim, OnlyCodes32AndBelowAreCut)
{
    const auto failure = GetParam().check();
    EXPECT_EQ(failure ? failure->message.toStdString() : std::string(), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(Tables, CheckTrim, ::testing::ValuesIn(trimCases),
                         [](const auto& info) { return std::string(info.param.name); });
