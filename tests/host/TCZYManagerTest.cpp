#include "tests/host/HostSession.h"

#include "host/services/TServiceFactory.h"
#include "host/services/files/THostKey.h"
#include "host/services/store/TCZYManager.h"
#include "host/services/store/TDBAccess.h"
#include "host/services/store/TPlatformManager.h"

#include "shell/intf/f_CommonIntf.h"
#include "shell/intf/f_DBAccessIntf.h"

#include <gtest/gtest.h>

namespace {

const QString password = QStringLiteral("Qv7#Secret-19");

class TCZYManagerTest : public HostSession
{
protected:
    std::shared_ptr<TCZYManager> manager() { return THostServices::instance().CZYManager(); }

    // One value of the officer's row; empty when there is no row.
    QString column(const char* name)
    {
        auto q = access->DBAccess()->NewQuery();
        if (!q->Open(QStringLiteral("select %1 from CZYXX where CZYID = 1").arg(QLatin1String(name))) || q->Eof())
            return {};
        return q->GetFields()->FieldByName(QLatin1String(name))->AsString();
    }

    void fill(const TCZYData& d)
    {
        auto m = manager();
        m->SetName(d.name);
        m->SetMobile(d.mobile);
        m->SetPhone(d.phone);
        m->SetPosition(d.position);
        m->SetAddress(d.address);
    }

    QString lastMessage() { return manager()->GetLastError()->GetMessage(); }
};

const TCZYData goodOfficer{QStringLiteral("李四"), QStringLiteral("13800138000"), QStringLiteral("0591-88880000"),
                           QStringLiteral("办税员"), QStringLiteral("福州市鼓楼区一号")};

} // namespace

TEST_F(TCZYManagerTest, FactoryCreatesTheSessionsManager)
{
    std::shared_ptr<IInterface> intf;
    auto factory = THostServices::instance().Factory();
    ASSERT_TRUE(factory->CreateService(ICZYManager::IID.toString(), ICZYManager::IID, intf));
    EXPECT_EQ(Supports<ICZYManager>(intf), std::static_pointer_cast<ICZYManager>(manager()));
    EXPECT_NE(Supports<IBusinessObject>(intf), nullptr);
}

TEST_F(TCZYManagerTest, PositionListHasOnePositionALineTheOfficerFirst)
{
    const QStringList lines = manager()->GetPositionList().split(u'\n');
    EXPECT_EQ(lines, TCZYManager::Positions());
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.first(), QStringLiteral("办税员"));
    for (const QString& line : lines)
        EXPECT_FALSE(line.trimmed().isEmpty());
}

TEST_F(TCZYManagerTest, SavedOfficerIsTrimmedAndOutlivesTheSession)
{
    EXPECT_TRUE(manager()->GetOfficerName().isEmpty());
    TCZYData padded = goodOfficer;
    padded.name = QStringLiteral("  李四 ");
    padded.address = QStringLiteral(" 福州市鼓楼区一号\t");
    fill(padded);
    manager()->SetEditState(1);
    QString field = QStringLiteral("stale");
    EXPECT_EQ(manager()->Validate(field), 0);
    EXPECT_TRUE(field.isEmpty());
    ASSERT_EQ(manager()->Save(), 0) << lastMessage().toStdString();
    EXPECT_EQ(manager()->GetOfficerName(), goodOfficer.name);
    EXPECT_EQ(manager()->EditState(), 0);

    Restart();
    EXPECT_EQ(manager()->GetOfficerName(), goodOfficer.name);
    EXPECT_TRUE(manager()->Stored() == goodOfficer);
    EXPECT_EQ(column("SJ"), goodOfficer.mobile);
    EXPECT_EQ(column("GW"), goodOfficer.position);
}

TEST_F(TCZYManagerTest, WithoutEditStateSaveKeepsTheOfficerPending)
{
    fill(goodOfficer);
    ASSERT_EQ(manager()->Save(), 0) << lastMessage().toStdString();
    EXPECT_TRUE(manager()->GetOfficerName().isEmpty());
    EXPECT_TRUE(column("XM").isEmpty());
    EXPECT_TRUE(manager()->Pending() == goodOfficer);

    manager()->SetEditState(1);
    ASSERT_EQ(manager()->Save(), 0) << lastMessage().toStdString();
    EXPECT_EQ(column("XM"), goodOfficer.name);
}

namespace {

struct ValidateCase
{
    const char* name;
    std::function<void(TCZYData&)> change;
    QString field;
    QString message;
};

void PrintTo(const ValidateCase& c, std::ostream* os)
{
    *os << c.name;
}

const ValidateCase validateCases[] = {
    {"EmptyName", [](TCZYData& d) { d.name.clear(); }, QStringLiteral("XM"), QStringLiteral("请输入办税人员姓名。")},
    {"NameOf21Characters", [](TCZYData& d) { d.name = QString(21, u'张'); }, QStringLiteral("XM"),
     QStringLiteral("办税人员姓名不能超过20个字符。")},
    {"EmptyMobile", [](TCZYData& d) { d.mobile.clear(); }, QStringLiteral("SJ"),
     QStringLiteral("请输入办税人员手机号码。")},
    {"TenDigitMobile", [](TCZYData& d) { d.mobile = QStringLiteral("1380013800"); }, QStringLiteral("SJ"),
     QStringLiteral("请填写办税人员正确的11位手机号码（只能填写数字）。")},
    {"MobileWithALetter", [](TCZYData& d) { d.mobile = QStringLiteral("1380013800a"); }, QStringLiteral("SJ"),
     QStringLiteral("请填写办税人员正确的11位手机号码（只能填写数字）。")},
    {"MobileNotStartingWithOne", [](TCZYData& d) { d.mobile = QStringLiteral("23800138000"); }, QStringLiteral("SJ"),
     QStringLiteral("请填写办税人员正确的11位手机号码（只能填写数字）。")},
    {"PhoneWithLetters", [](TCZYData& d) { d.phone = QStringLiteral("0591-8888x"); }, QStringLiteral("GDDH"),
     QStringLiteral("固定电话只能填写数字和“-”，且不能超过30位。")},
    {"PhoneOf31Digits", [](TCZYData& d) { d.phone = QString(31, u'1'); }, QStringLiteral("GDDH"),
     QStringLiteral("固定电话只能填写数字和“-”，且不能超过30位。")},
    {"EmptyPosition", [](TCZYData& d) { d.position.clear(); }, QStringLiteral("GW"),
     QStringLiteral("请选择办税人员岗位。")},
    {"PositionNotOffered", [](TCZYData& d) { d.position = QStringLiteral("董事长"); }, QStringLiteral("GW"),
     QStringLiteral("岗位“董事长”不是可选的岗位。")},
    {"AddressOf201Characters", [](TCZYData& d) { d.address = QString(201, u'路'); }, QStringLiteral("LXDZ"),
     QStringLiteral("联系地址不能超过200个字符。")},
    {"FirstWrongFieldWins",
     [](TCZYData& d) {
         d.name.clear();
         d.mobile.clear();
     },
     QStringLiteral("XM"), QStringLiteral("请输入办税人员姓名。")},
};

class TCZYManagerValidate : public TCZYManagerTest, public ::testing::WithParamInterface<ValidateCase>
{
};

} // namespace

TEST_P(TCZYManagerValidate, NamesTheFieldAndRefusesTheSave)
{
    TCZYData d = goodOfficer;
    GetParam().change(d);
    fill(d);
    manager()->SetEditState(1);
    QString field;
    EXPECT_EQ(manager()->Validate(field), -1);
    EXPECT_EQ(field, GetParam().field);
    EXPECT_EQ(lastMessage(), GetParam().message);

    EXPECT_EQ(manager()->Save(), -1);
    EXPECT_EQ(lastMessage(), GetParam().message);
    EXPECT_TRUE(manager()->GetOfficerName().isEmpty());
    EXPECT_TRUE(manager()->Pending() == d) << "the typed values stay until the next save";
    Restart();
    EXPECT_TRUE(manager()->GetOfficerName().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(TCZYManager, TCZYManagerValidate, ::testing::ValuesIn(validateCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TCZYManagerTest, OptionalFieldsMayBeEmpty)
{
    TCZYData d = goodOfficer;
    d.phone.clear();
    d.address.clear();
    fill(d);
    manager()->SetEditState(1);
    EXPECT_EQ(manager()->Save(), 0) << lastMessage().toStdString();
}

namespace {

struct RuleCase
{
    const char* name;
    QString password;
    QString message; // empty: accepted
};

void PrintTo(const RuleCase& c, std::ostream* os)
{
    *os << c.name;
}

const QString lengthMessage = QStringLiteral("密码长度须为8-20位。");
const QString kindsMessage = QStringLiteral("密码须由字母、数字和符号中的至少两种组成。");
const QString charsMessage = QStringLiteral("密码只能由字母、数字和符号组成。");

const RuleCase ruleCases[] = {
    {"Empty", QString(), QStringLiteral("请输入密码。")},
    {"SevenCharacters", QStringLiteral("abc1234"), lengthMessage},
    {"EightLettersAndDigits", QStringLiteral("abcd1234"), QString()},
    {"UpperCaseLettersAndDigits", QStringLiteral("ABCD1234"), QString()},
    {"TwentyCharacters", QStringLiteral("abcdefghij1234567890"), QString()},
    {"TwentyOneCharacters", QStringLiteral("abcdefghij1234567890x"), lengthMessage},
    {"LettersOnly", QStringLiteral("abcdefgh"), kindsMessage},
    {"DigitsOnly", QStringLiteral("12345678"), kindsMessage},
    {"SymbolsOnly", QStringLiteral("!@#$%^&*"), kindsMessage},
    {"LettersAndSymbols", QStringLiteral("abcd!@#$"), QString()},
    {"DigitsAndSymbols", QStringLiteral("1234-5678"), QString()},
    {"AllThreeKinds", password, QString()},
    {"InnerBlank", QStringLiteral("abcd 1234"), charsMessage},
    {"ChineseCharacters", QStringLiteral("密码abc12345"), charsMessage},
    {"FullWidthLetters", QStringLiteral("ａｂｃｄ1234"), charsMessage},
};

class TCZYManagerPasswordRule : public TCZYManagerTest, public ::testing::WithParamInterface<RuleCase>
{
};

} // namespace

TEST_P(TCZYManagerPasswordRule, AcceptsOrSaysWhy)
{
    const auto& c = GetParam();
    const qint32 result = manager()->CheckPasswordRules(c.password);
    EXPECT_EQ(result, c.message.isEmpty() ? 0 : -1);
    EXPECT_EQ(lastMessage(), c.message);
}

INSTANTIATE_TEST_SUITE_P(TCZYManager, TCZYManagerPasswordRule, ::testing::ValuesIn(ruleCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TCZYManagerTest, SetPasswordRefusesWhatTheRulesRefuseAndStoresNothing)
{
    EXPECT_EQ(manager()->SetPassword(QStringLiteral("abc")), -1);
    EXPECT_EQ(lastMessage(), lengthMessage);
    EXPECT_TRUE(column("DLMM").isEmpty());
    EXPECT_EQ(manager()->VerifyPassword(QStringLiteral("abc")), -1);
    EXPECT_EQ(lastMessage(), QStringLiteral("尚未设置登录密码。"));
}

TEST_F(TCZYManagerTest, SetPasswordStoresASaltedHashAndNoPlainText)
{
    ASSERT_EQ(manager()->SetPassword(password), 0) << lastMessage().toStdString();
    const QString hash = column("DLMM");
    EXPECT_TRUE(hash.startsWith(QStringLiteral("$argon2id$"))) << hash.toStdString();
    EXPECT_FALSE(hash.contains(password));
    EXPECT_EQ(filesContaining(password.toUtf8()), QStringList());

    // The same password again: a new salt, so another hash.
    ASSERT_EQ(manager()->SetPassword(password), 0);
    EXPECT_NE(column("DLMM"), hash);
    EXPECT_EQ(filesContaining(password.toUtf8()), QStringList());
}

namespace {

struct WrongPasswordCase
{
    const char* name;
    QString password;
};

void PrintTo(const WrongPasswordCase& c, std::ostream* os)
{
    *os << c.name;
}

const WrongPasswordCase wrongPasswordCases[] = {
    {"OneCharacterOff", QStringLiteral("Qv7#Secret-18")},
    {"OtherLetterCase", QStringLiteral("qv7#secret-19")},
    {"TrailingBlank", QStringLiteral("Qv7#Secret-19 ")},
    {"Prefix", QStringLiteral("Qv7#Secret-1")},
    {"Empty", QString()},
};

class TCZYManagerWrongPassword : public TCZYManagerTest, public ::testing::WithParamInterface<WrongPasswordCase>
{
};

} // namespace

TEST_P(TCZYManagerWrongPassword, IsRefusedWhereTheRightOneIsAccepted)
{
    ASSERT_EQ(manager()->SetPassword(password), 0) << lastMessage().toStdString();
    Restart();
    EXPECT_EQ(manager()->VerifyPassword(GetParam().password), -1);
    EXPECT_EQ(lastMessage(), QStringLiteral("登录密码错误。"));
    EXPECT_EQ(manager()->VerifyPassword(password), 0);
    EXPECT_TRUE(lastMessage().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(TCZYManager, TCZYManagerWrongPassword, ::testing::ValuesIn(wrongPasswordCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TCZYManagerTest, LoginPasswordIsOnOnlyWithAPasswordSet)
{
    manager()->SetLoginPasswordEnabled(true);
    EXPECT_FALSE(manager()->IsLoginPasswordEnabled());
    EXPECT_EQ(manager()->Save(), -1);
    EXPECT_EQ(lastMessage(), QStringLiteral("启用登录密码前请先设置登录密码。"));

    ASSERT_EQ(manager()->SetPassword(password), 0);
    ASSERT_EQ(manager()->Save(), 0) << lastMessage().toStdString();
    EXPECT_TRUE(manager()->IsLoginPasswordEnabled());
    Restart();
    EXPECT_TRUE(manager()->IsLoginPasswordEnabled());

    manager()->SetLoginPasswordEnabled(false);
    ASSERT_EQ(manager()->Save(), 0);
    Restart();
    EXPECT_FALSE(manager()->IsLoginPasswordEnabled());
}

TEST_F(TCZYManagerTest, RememberedPasswordOpensOnlyThroughDecodeSavedPassword)
{
    ASSERT_EQ(manager()->SetPassword(password), 0);
    manager()->SetLoginPasswordEnabled(true);
    manager()->SetRememberPassword(true);
    // A wrong password is never remembered.
    EXPECT_EQ(manager()->VerifyPassword(QStringLiteral("Qv7#Secret-18")), -1);
    ASSERT_EQ(manager()->Save(), 0);
    EXPECT_TRUE(manager()->GetSavedPassword().isEmpty());

    ASSERT_EQ(manager()->VerifyPassword(password), 0);
    ASSERT_EQ(manager()->Save(), 0) << lastMessage().toStdString();
    const QString saved = manager()->GetSavedPassword();
    ASSERT_FALSE(saved.isEmpty());
    EXPECT_FALSE(saved.contains(password));
    EXPECT_EQ(column("BCMM"), saved);
    EXPECT_EQ(filesContaining(password.toUtf8()), QStringList());

    Restart();
    EXPECT_TRUE(manager()->GetRememberPassword());
    EXPECT_EQ(manager()->GetSavedPassword(), saved);
    EXPECT_EQ(access->PlatformManager()->DecodeSavedPassword(saved), password);
    // Another installation's key does not open it.
    QTemporaryDir other;
    THostKey otherKey(THostKey::fileNameIn(other.path()));
    QString plain = QStringLiteral("untouched");
    EXPECT_FALSE(otherKey.Open(saved, plain));
    EXPECT_TRUE(plain.isEmpty());

    manager()->SetRememberPassword(false);
    ASSERT_EQ(manager()->Save(), 0);
    EXPECT_TRUE(manager()->GetSavedPassword().isEmpty());
    Restart();
    EXPECT_FALSE(manager()->GetRememberPassword());
    EXPECT_TRUE(manager()->GetSavedPassword().isEmpty());
    EXPECT_TRUE(column("BCMM").isEmpty());
}

TEST_F(TCZYManagerTest, NewPasswordForgetsTheRememberedOne)
{
    ASSERT_EQ(manager()->SetPassword(password), 0);
    manager()->SetRememberPassword(true);
    ASSERT_EQ(manager()->VerifyPassword(password), 0);
    ASSERT_EQ(manager()->Save(), 0);
    ASSERT_FALSE(manager()->GetSavedPassword().isEmpty());

    const QString next = QStringLiteral("Next#Pass-20");
    ASSERT_EQ(manager()->SetPassword(next), 0);
    EXPECT_TRUE(manager()->GetSavedPassword().isEmpty());
    EXPECT_TRUE(column("BCMM").isEmpty());
    EXPECT_EQ(manager()->VerifyPassword(password), -1);
    EXPECT_EQ(manager()->VerifyPassword(next), 0);
    EXPECT_EQ(filesContaining(next.toUtf8()), QStringList());
}
