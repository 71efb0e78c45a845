// The four base-info steps: their check tables, what they hand the host's company manager, and
// what happens after the company manager answers.
#include "company/wizard/BaseInfoChecks.h"
#include "company/wizard/TFrameBaseInfo_STD.h"
#include "company/wizard/TframeBaseInfo_SBMM.h"
#include "company/wizard/TframeBaseInfo_SH.h"
#include "company/wizard/TframeBaseInfo_ZJ.h"

#include "tests/common/TestSupport.h"
#include "tests/company/wizard/WizardTestHost.h"

#include "ui/controls/TQmrtPanel.h"
#include "ui/controls/TYRNEdit.h"
#include "ui/controls/TYRNRadioButton.h"

#include <QTest>

#include <gtest/gtest.h>

using testsupport::findByName;
using wizardtest::chinese;
using wizardtest::click;
using wizardtest::enter;
using wizardtest::focusedName;
using wizardtest::TStepWindow;
using wizardtest::WizardHost;

namespace {

// One row of a check table: what is typed, and what the step answers.
struct TCheckRow
{
    const char* label;
    const char* mode; // the radio button clicked first, or null
    QList<std::pair<const char*, QString>> fields;
    const char16_t* message;
    const char* focus;
};

void PrintTo(const TCheckRow& row, std::ostream* os)
{
    *os << row.label;
}

template <class TFrame>
void runCheckRow(const TCheckRow& row)
{
    WizardHost h;
    TStepWindow window;
    auto* frame = window.place<TFrame>();
    if (row.mode)
        click(frame, row.mode);
    for (const auto& [name, text] : row.fields)
        enter(frame, name, text);
    EXPECT_FALSE(frame->SaveInfo());
    ASSERT_FALSE(h.messages().isEmpty());
    EXPECT_EQ(h.messages().last(), QString::fromUtf16(row.message));
    EXPECT_EQ(h.messages().size(), 1) << "the first failure stops";
    if (row.focus) {
        EXPECT_EQ(focusedName(&window), QLatin1String(row.focus));
    }
    EXPECT_EQ(window.notices, 0);
    EXPECT_TRUE(h.companies().Calls().filter(QStringLiteral("RegisterCompany")).isEmpty()) << "nothing registered";
    EXPECT_EQ(h.companies().LastRegInfo(), nullptr);
}

const QString id15 = wizardtest::Id15;

} // namespace

class TFrameBaseInfoSTDCheck : public ::testing::TestWithParam<TCheckRow>
{
};

TEST_P(TFrameBaseInfoSTDCheck, RefusesShowsMessageFocusesField)
{
    runCheckRow<TFrameBaseInfo_STD>(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Rows, TFrameBaseInfoSTDCheck,
    ::testing::Values(
        TCheckRow{"NoId", nullptr, {{"edtNSRSBH", QString()}}, u"请输入纳税人识别号。", "edtNSRSBH"},
        TCheckRow{"BlankId", nullptr, {{"edtNSRSBH", QStringLiteral("   ")}}, u"请输入纳税人识别号。", "edtNSRSBH"},
        TCheckRow{"LowerCaseId",
                  nullptr,
                  {{"edtNSRSBH", QStringLiteral("91350100m000100Y43")}},
                  u"您输入的纳税人识别号格式不正确，只允许输入数字或字母。",
                  "edtNSRSBH"},
        TCheckRow{"ConfirmationDiffers",
                  nullptr,
                  {{"edtNSRSBH", id15}, {"edtQRNSRSBH", QStringLiteral("110105600037342")}},
                  u"您两次输入的纳税人识别号不一致，请重新输入。",
                  "edtQRNSRSBH"},
        TCheckRow{"MediaNameOf202Bytes",
                  "rbMedia",
                  {{"edtNSRSBH", id15}, {"edtQRNSRSBH", id15}, {"edtKJYWRMC", chinese(101)}},
                  u"您输入的纳税人名称已大于200位。",
                  "edtKJYWRMC"},
        TCheckRow{"MediaNoName",
                  "rbMedia",
                  {{"edtNSRSBH", id15}, {"edtQRNSRSBH", id15}, {"edtKJYWRMC", QStringLiteral("  ")}},
                  u"请输入纳税人名称。",
                  "edtKJYWRMC"}),
    [](const auto& info) { return std::string(info.param.label); });

// Each side of the id's length, the trimmed and case-sensitive confirmation, and the name's length.
INSTANTIATE_TEST_SUITE_P(
    Edges, TFrameBaseInfoSTDCheck,
    ::testing::Values(
        TCheckRow{"TwentyOneWithALeadingBlankIsCut",
                  nullptr,
                  {{"edtNSRSBH", QStringLiteral(" ") + wizardtest::Id20}, {"edtQRNSRSBH", wizardtest::Id20}},
                  u"您输入的纳税人识别号格式不正确，只允许输入数字或字母。",
                  "edtNSRSBH"},
        TCheckRow{"ConfirmationDiffersOnlyInCase",
                  nullptr,
                  {{"edtNSRSBH", wizardtest::Id18}, {"edtQRNSRSBH", QStringLiteral("91350100m000100Y43")}},
                  u"您两次输入的纳税人识别号不一致，请重新输入。",
                  "edtQRNSRSBH"},
        TCheckRow{"ConfirmationMatchesWhenTrimmed",
                  "rbMedia",
                  {{"edtNSRSBH", id15}, {"edtQRNSRSBH", QStringLiteral(" ") + id15 + QStringLiteral(" ")}},
                  u"请输入纳税人名称。",
                  "edtKJYWRMC"},
        TCheckRow{"MediaNameOf201Bytes",
                  "rbMedia",
                  {{"edtNSRSBH", id15}, {"edtQRNSRSBH", id15}, {"edtKJYWRMC", chinese(100) + u'a'}},
                  u"您输入的纳税人名称已大于200位。",
                  "edtKJYWRMC"}),
    [](const auto& info) { return std::string(info.param.label); });

class TframeBaseInfoSBMMCheck : public ::testing::TestWithParam<TCheckRow>
{
};

TEST_P(TframeBaseInfoSBMMCheck, RefusesShowsMessageFocusesField)
{
    runCheckRow<TframeBaseInfo_SBMM>(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Rows, TframeBaseInfoSBMMCheck,
    ::testing::Values(TCheckRow{"IdIsThePrompt",
                                nullptr,
                                {{"edtNSRSBH", QStringLiteral("请输入纳税人识别号")},
                                 {"edtSBMM", QStringLiteral("abc")}},
                                u"请输入纳税人识别号。",
                                "edtNSRSBH"},
                      TCheckRow{"PasswordIsThePrompt",
                                nullptr,
                                {{"edtNSRSBH", id15}, {"edtSBMM", QStringLiteral("请输入申报密码")}},
                                u"请输入申报密码。",
                                "edtSBMM"},
                      TCheckRow{"NoPassword", nullptr, {{"edtNSRSBH", id15}}, u"请输入申报密码。", "edtSBMM"},
                      TCheckRow{"PasswordOf22Bytes",
                                nullptr,
                                {{"edtNSRSBH", id15}, {"edtSBMM", chinese(11)}},
                                u"您输入的申报密码长度不能大于20位。",
                                "edtSBMM"}),
    [](const auto& info) { return std::string(info.param.label); });

// Blank fields and each side of the password's 20 bytes.
INSTANTIATE_TEST_SUITE_P(Edges, TframeBaseInfoSBMMCheck,
                         ::testing::Values(TCheckRow{"BlankId",
                                                     nullptr,
                                                     {{"edtNSRSBH", QStringLiteral("   ")},
                                                      {"edtSBMM", QStringLiteral("abc")}},
                                                     u"请输入纳税人识别号。",
                                                     "edtNSRSBH"},
                                           TCheckRow{"BlankPassword",
                                                     nullptr,
                                                     {{"edtNSRSBH", id15}, {"edtSBMM", QStringLiteral("   ")}},
                                                     u"请输入申报密码。",
                                                     "edtSBMM"},
                                           TCheckRow{"PasswordOf21Bytes",
                                                     nullptr,
                                                     {{"edtNSRSBH", id15}, {"edtSBMM", chinese(10) + u'a'}},
                                                     u"您输入的申报密码长度不能大于20位。",
                                                     "edtSBMM"}),
                         [](const auto& info) { return std::string(info.param.label); });

class TframeBaseInfoZJCheck : public ::testing::TestWithParam<TCheckRow>
{
};

TEST_P(TframeBaseInfoZJCheck, RefusesShowsMessageFocusesField)
{
    runCheckRow<TframeBaseInfo_ZJ>(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Rows, TframeBaseInfoZJCheck,
                         ::testing::Values(TCheckRow{"UserNameIsThePrompt",
                                                     nullptr,
                                                     {{"edtName", QStringLiteral("请输入浙江网税系统用户名")}},
                                                     u"请输入网税系统用户名。",
                                                     "edtName"},
                                           TCheckRow{"UserNameOf102Bytes",
                                                     nullptr,
                                                     {{"edtName", chinese(51)}},
                                                     u"您输入的网税系统用户名长度不能大于100位。",
                                                     "edtName"},
                                           TCheckRow{"PasswordIsThePrompt",
                                                     nullptr,
                                                     {{"edtName", QStringLiteral("zj_user")},
                                                      {"edtPassWord", QStringLiteral("请输入浙江网税系统用户密码")}},
                                                     u"请输入网税系统用户密码。",
                                                     "edtPassWord"},
                                           TCheckRow{
                                               "PasswordOf102Bytes",
                                               nullptr,
                                               {{"edtName", QStringLiteral("zj_user")}, {"edtPassWord", chinese(51)}},
                                               u"您输入的网税系统用户密码长度不能大于100位。",
                                               "edtPassWord"}),
                         [](const auto& info) { return std::string(info.param.label); });

// Blank fields and each side of the 100 bytes of user name and password.
INSTANTIATE_TEST_SUITE_P(
    Edges, TframeBaseInfoZJCheck,
    ::testing::Values(
        TCheckRow{"BlankUserName", nullptr, {{"edtName", QStringLiteral("   ")}}, u"请输入网税系统用户名。", "edtName"},
        TCheckRow{"UserNameOf101Bytes",
                  nullptr,
                  {{"edtName", chinese(50) + u'a'}},
                  u"您输入的网税系统用户名长度不能大于100位。",
                  "edtName"},
        TCheckRow{"UserNameOf100BytesPasses",
                  nullptr,
                  {{"edtName", chinese(50)}},
                  u"请输入网税系统用户密码。",
                  "edtPassWord"},
        TCheckRow{"BlankPassword",
                  nullptr,
                  {{"edtName", QStringLiteral("zj_user")}, {"edtPassWord", QStringLiteral("   ")}},
                  u"请输入网税系统用户密码。",
                  "edtPassWord"},
        TCheckRow{"PasswordOf101Bytes",
                  nullptr,
                  {{"edtName", QStringLiteral("zj_user")}, {"edtPassWord", chinese(50) + u'a'}},
                  u"您输入的网税系统用户密码长度不能大于100位。",
                  "edtPassWord"}),
    [](const auto& info) { return std::string(info.param.label); });

class TframeBaseInfoSHCheck : public ::testing::TestWithParam<TCheckRow>
{
};

TEST_P(TframeBaseInfoSHCheck, RefusesShowsMessageFocusesField)
{
    runCheckRow<TframeBaseInfo_SH>(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Rows, TframeBaseInfoSHCheck,
    ::testing::Values(TCheckRow{"CertificateNoAccount", nullptr, {}, u"请输入网上报税账号。", "edtDZBSZHH"},
                      TCheckRow{"CertificateAccountNoId",
                                nullptr,
                                {{"edtDZBSZHH", QStringLiteral("31010100000000-1")}},
                                u"您输入的网上报税账号格式不正确，只允许输入数字或字母或'-'。",
                                "edtDZBSZHH"},
                      TCheckRow{"CertificateNoPrivateKey",
                                nullptr,
                                {{"edtDZBSZHH", QStringLiteral("310101000000000-1")}},
                                u"请输入私钥密码。",
                                "edtPrivateKey"},
                      TCheckRow{"MediaProjectNumber",
                                "rbMedia",
                                {{"edtKJYWRBM", QStringLiteral("31010100000000W")},
                                 {"edtQRNSRSBH", QStringLiteral("31010100000000W")},
                                 {"edtKJYWRMC", QStringLiteral("外建项目")}},
                                u"外建企业请输入14位项目编号即可，请重新输入。",
                                "edtKJYWRBM"},
                      TCheckRow{"MediaNoName",
                                "rbMedia",
                                {{"edtKJYWRBM", QStringLiteral("310101000000000")},
                                 {"edtQRNSRSBH", QStringLiteral("310101000000000")}},
                                u"请输入纳税人名称。",
                                "edtKJYWRMC"},
                      TCheckRow{"DeclarePasswordConfirmationDiffers",
                                "rbSBMM",
                                {{"edtKJYWRBM", QStringLiteral("310101000000000")},
                                 {"edtQRNSRSBH", QStringLiteral("310101000000001")}},
                                u"您两次输入的纳税人识别号不一致，请重新输入。",
                                "edtQRNSRSBH"}),
    [](const auto& info) { return std::string(info.param.label); });

// Blank fields, the derived id's length as typed, the name's length and the project number in
// each mode that checks it.
INSTANTIATE_TEST_SUITE_P(
    Edges, TframeBaseInfoSHCheck,
    ::testing::Values(
        TCheckRow{"CertificateBlankAccount",
                  nullptr,
                  {{"edtDZBSZHH", QStringLiteral("   ")}},
                  u"请输入网上报税账号。",
                  "edtDZBSZHH"},
        TCheckRow{"CertificateIdOf21AsTyped",
                  nullptr,
                  {{"edtDZBSZHH", QStringLiteral(" ") + wizardtest::Id20 + QStringLiteral("-1")},
                   {"edtPrivateKey", QStringLiteral("12345678")}},
                  u"您输入的网上报税账号长度不能大于20位。",
                  "edtDZBSZHH"},
        TCheckRow{
            "CertificateIdOf21Characters",
            nullptr,
            {{"edtDZBSZHH", wizardtest::Id20 + QStringLiteral("1-1")}, {"edtPrivateKey", QStringLiteral("12345678")}},
            u"您输入的网上报税账号格式不正确，只允许输入数字或字母或'-'。",
            "edtDZBSZHH"},
        TCheckRow{"CertificateBlankPrivateKey",
                  nullptr,
                  {{"edtDZBSZHH", QStringLiteral("310101000000000-1")}, {"edtPrivateKey", QStringLiteral("   ")}},
                  u"请输入私钥密码。",
                  "edtPrivateKey"},
        TCheckRow{
            "MediaBlankId", "rbMedia", {{"edtKJYWRBM", QStringLiteral("   ")}}, u"请输入纳税人识别号。", "edtKJYWRBM"},
        TCheckRow{"MediaNameOf201Bytes",
                  "rbMedia",
                  {{"edtKJYWRBM", QStringLiteral("310101000000000")},
                   {"edtQRNSRSBH", QStringLiteral("310101000000000")},
                   {"edtKJYWRMC", chinese(100) + u'a'}},
                  u"您输入的纳税人名称已大于200位。",
                  "edtKJYWRMC"},
        TCheckRow{"MediaConfirmationDiffers",
                  "rbMedia",
                  {{"edtKJYWRBM", QStringLiteral("310101000000000")},
                   {"edtQRNSRSBH", QStringLiteral("310101000000001")},
                   {"edtKJYWRMC", QStringLiteral("上海某公司")}},
                  u"您两次输入的纳税人识别号不一致，请重新输入。",
                  "edtQRNSRSBH"},
        TCheckRow{
            "DeclarePasswordProjectNumber",
            "rbSBMM",
            {{"edtKJYWRBM", QStringLiteral("31010100000000W")}, {"edtQRNSRSBH", QStringLiteral("31010100000000W")}},
            u"外建企业请输入14位项目编号即可，请重新输入。",
            "edtKJYWRBM"}),
    [](const auto& info) { return std::string(info.param.label); });

// Lengths count the text as typed, emptiness and the "W" rule the trimmed text, either case.
TEST(BaseInfoChecks, LengthsAsTypedProjectNumberInEitherCase)
{
    const auto anyId = [](const QString&) { return true; };
    const QString padded = QStringLiteral(" ") + wizardtest::Id20 + QStringLiteral(" ");
    const auto tooLong = CheckStdBaseInfo({padded, wizardtest::Id20, QString(), true}, anyId);
    ASSERT_TRUE(tooLong);
    EXPECT_EQ(tooLong->message, QStringLiteral("您输入的纳税人识别号长度不能大于20位。"));
    const QString padded18 = QStringLiteral(" ") + wizardtest::Id18 + QStringLiteral(" ");
    EXPECT_FALSE(CheckStdBaseInfo({padded18, wizardtest::Id18, QString(), true}, anyId)) << "20 as typed is allowed";

    for (const char* id : {"31010100000000W", "31010100000000w", " 31010100000000W "}) {
        const QString text = QString::fromLatin1(id);
        const auto failure = CheckShBaseInfo({TShRegisterMode::Media, {}, text, text, {}, QStringLiteral("某")}, anyId);
        ASSERT_TRUE(failure) << id;
        EXPECT_STREQ(failure->objectName, "edtKJYWRBM");
        EXPECT_EQ(failure->message, QStringLiteral("外建企业请输入14位项目编号即可，请重新输入。")) << id;
    }
    const QString longer = QStringLiteral("31010100000000W1");
    EXPECT_FALSE(CheckShBaseInfo({TShRegisterMode::DeclarePassword, {}, longer, longer, {}, {}}, anyId))
        << "16 characters are no project number";
    EXPECT_EQ(AccountToTaxpayerId(QStringLiteral("310101000000000-1")), QStringLiteral("310101000000000"));
    EXPECT_EQ(AccountToTaxpayerId(QStringLiteral("310101000000000")), QStringLiteral("310101000000000"));
}

namespace {

// A registration that works: what is typed, and the setters the host's record then saw.
struct TSetterRow
{
    const char* label;
    int frame; // 0 STD, 1 SBMM, 2 ZJ, 3 SH
    const char* mode;
    QList<std::pair<const char*, QString>> fields;
    QStringList calls;
    const char* nsrsbh; // of the company registered
};

void PrintTo(const TSetterRow& row, std::ostream* os)
{
    *os << row.label;
}

class WizardBaseInfoSetters : public ::testing::TestWithParam<TSetterRow>
{
};

TFrameRegBase* placeFrame(TStepWindow& window, int kind)
{
    switch (kind) {
    case 0:
        return window.place<TFrameBaseInfo_STD>();
    case 1:
        return window.place<TframeBaseInfo_SBMM>();
    case 2:
        return window.place<TframeBaseInfo_ZJ>();
    default:
        return window.place<TframeBaseInfo_SH>();
    }
}

} // namespace

TEST_P(WizardBaseInfoSetters, HandsTheTrimmedFieldsOfTheModeThenEntersTheCompany)
{
    const TSetterRow& row = GetParam();
    WizardHost h;
    h.companies().AddNetTaxAccount(QStringLiteral("zj_user"), QStringLiteral("Zj#2024pw"),
                                   QStringLiteral("330106600037341"), QStringLiteral("杭州某公司"));
    h.certificates().SetDriverInstalled(true);
    h.certificates().SetCertificate(true, QStringLiteral("310101000000000"), QStringLiteral("310101000000000-1"));
    ASSERT_TRUE(h.certificates().SetPin(QStringLiteral("12345678")));
    TStepWindow window;
    TFrameRegBase* frame = placeFrame(window, row.frame);
    if (row.mode)
        click(frame, row.mode);
    for (const auto& [name, text] : row.fields)
        enter(frame, name, text);

    testsupport::saveScreenshot(window.grab().toImage(), QStringLiteral("BaseInfo") + QLatin1String(row.label));
    EXPECT_TRUE(frame->SaveInfo()) << h.messages().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(h.regCalls(), row.calls);
    EXPECT_TRUE(h.messages().isEmpty()) << h.messages().join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(window.notices, 1);
    ASSERT_TRUE(window.company);
    EXPECT_EQ(window.company->GetNsrsbh(), QLatin1String(row.nsrsbh));
    EXPECT_EQ(h.storedCompanies(QLatin1String(row.nsrsbh)), 1);
    const auto current = GetCurrentCompany();
    ASSERT_TRUE(current) << "the registered company is entered";
    EXPECT_EQ(current->GetId(), window.company->GetId());
    EXPECT_TRUE(h.companies().Calls().contains(QStringLiteral("SwitchCompany %1").arg(window.company->GetId())));
    EXPECT_EQ(h.userConfig().ReadString(QStringLiteral("SysConfig"),
                                        QStringLiteral("SHCARember%1").arg(window.company->GetId()), QString()),
              QString())
        << "no remembered-PIN choice is written by the registration";
    for (QLineEdit* edit : frame->findChildren<QLineEdit*>())
        EXPECT_TRUE(edit->isReadOnly()) << edit->objectName().toStdString() << ": the registered step is locked";
}

INSTANTIATE_TEST_SUITE_P(
    Frames, WizardBaseInfoSetters,
    ::testing::Values(
        TSetterRow{
            "StandardNetwork",
            0,
            nullptr,
            {{"edtNSRSBH", QStringLiteral(" 110105600037341")}, {"edtQRNSRSBH", QStringLiteral("110105600037341 ")}},
            {QStringLiteral("SetNsrsbh 110105600037341"), QStringLiteral("SetNetMode 1"), QStringLiteral("SetKind 0")},
            "110105600037341"},
        TSetterRow{"StandardMedia",
                   0,
                   "rbMedia",
                   {{"edtNSRSBH", QStringLiteral("110105600037341")},
                    {"edtQRNSRSBH", QStringLiteral("110105600037341")},
                    {"edtKJYWRMC", QStringLiteral(" 北京某某科技有限公司 ")}},
                   {QStringLiteral("SetNsrsbh 110105600037341"), QStringLiteral("SetName 北京某某科技有限公司"),
                    QStringLiteral("SetNetMode 0"), QStringLiteral("SetKind 0")},
                   "110105600037341"},
        TSetterRow{"DeclarePassword",
                   1,
                   nullptr,
                   {{"edtNSRSBH", QStringLiteral("91350100M000100Y43")}, {"edtSBMM", QStringLiteral(" 12ab ")}},
                   {QStringLiteral("SetNsrsbh 91350100M000100Y43"), QStringLiteral("SetPassword"),
                    QStringLiteral("SetNetMode 1"), QStringLiteral("SetKind 0")},
                   "91350100M000100Y43"},
        TSetterRow{"Zhejiang",
                   2,
                   nullptr,
                   {{"edtName", QStringLiteral("zj_user")}, {"edtPassWord", QStringLiteral("Zj#2024pw")}},
                   {QStringLiteral("SetPassword"), QStringLiteral("SetAccount zj_user"), QStringLiteral("SetNetMode 1"),
                    QStringLiteral("SetKind 2")},
                   "330106600037341"},
        TSetterRow{"ShanghaiCertificate",
                   3,
                   nullptr,
                   {{"edtDZBSZHH", QStringLiteral("310101000000000-1")}, {"edtPrivateKey", QStringLiteral("12345678")}},
                   {QStringLiteral("SetNsrsbh 310101000000000"), QStringLiteral("SetPassword"),
                    QStringLiteral("SetAccount 310101000000000-1"), QStringLiteral("SetNetMode 1"),
                    QStringLiteral("SetKind 0")},
                   "310101000000000"},
        TSetterRow{
            "ShanghaiDeclarePassword",
            3,
            "rbSBMM",
            {{"edtKJYWRBM", QStringLiteral("310101000000000")}, {"edtQRNSRSBH", QStringLiteral("310101000000000")}},
            {QStringLiteral("SetNsrsbh 310101000000000"), QStringLiteral("SetNetMode 1"), QStringLiteral("SetKind 0")},
            "310101000000000"},
        TSetterRow{"ShanghaiMedia",
                   3,
                   "rbMedia",
                   {{"edtKJYWRBM", QStringLiteral("310101000000000")},
                    {"edtQRNSRSBH", QStringLiteral("310101000000000")},
                    {"edtKJYWRMC", QStringLiteral("上海某公司")}},
                   {QStringLiteral("SetNsrsbh 310101000000000"), QStringLiteral("SetName 上海某公司"),
                    QStringLiteral("SetNetMode 0"), QStringLiteral("SetKind 0")},
                   "310101000000000"}),
    [](const auto& info) { return std::string(info.param.label); });

// The pass side of each edge: 200 bytes of name, 20 of declaration password, and a fifteenth
// character beside "W".
INSTANTIATE_TEST_SUITE_P(
    Edges, WizardBaseInfoSetters,
    ::testing::Values(TSetterRow{"StandardMediaNameOf200Bytes",
                                 0,
                                 "rbMedia",
                                 {{"edtNSRSBH", QStringLiteral("110105600037341")},
                                  {"edtQRNSRSBH", QStringLiteral("110105600037341")},
                                  {"edtKJYWRMC", chinese(100)}},
                                 {QStringLiteral("SetNsrsbh 110105600037341"),
                                  QStringLiteral("SetName ") + chinese(100), QStringLiteral("SetNetMode 0"),
                                  QStringLiteral("SetKind 0")},
                                 "110105600037341"},
                      TSetterRow{"DeclarePasswordOf20Bytes",
                                 1,
                                 nullptr,
                                 {{"edtNSRSBH", QStringLiteral("91350100M000100Y43")}, {"edtSBMM", chinese(10)}},
                                 {QStringLiteral("SetNsrsbh 91350100M000100Y43"), QStringLiteral("SetPassword"),
                                  QStringLiteral("SetNetMode 1"), QStringLiteral("SetKind 0")},
                                 "91350100M000100Y43"},
                      TSetterRow{"ShanghaiMediaFifteenthCharacterBesideW",
                                 3,
                                 "rbMedia",
                                 {{"edtKJYWRBM", QStringLiteral("31010100000000X")},
                                  {"edtQRNSRSBH", QStringLiteral("31010100000000X")},
                                  {"edtKJYWRMC", QStringLiteral("上海某公司")}},
                                 {QStringLiteral("SetNsrsbh 31010100000000X"), QStringLiteral("SetName 上海某公司"),
                                  QStringLiteral("SetNetMode 0"), QStringLiteral("SetKind 0")},
                                 "31010100000000X"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(WizardBaseInfoRegistration, RefusedRegistrationShowsTheManagersTextAndStays)
{
    WizardHost h;
    TStepWindow window;
    auto* first = window.place<TFrameBaseInfo_STD>();
    enter(first, "edtNSRSBH", wizardtest::Id15);
    enter(first, "edtQRNSRSBH", wizardtest::Id15);
    ASSERT_TRUE(first->SaveInfo());
    h.ui().ClearMessages();

    TStepWindow again;
    auto* second = again.place<TFrameBaseInfo_STD>();
    enter(second, "edtNSRSBH", wizardtest::Id15);
    enter(second, "edtQRNSRSBH", wizardtest::Id15);
    EXPECT_FALSE(second->SaveInfo());
    EXPECT_EQ(h.messages(),
              QStringList{QStringLiteral("纳税人识别号为%1的企业已经注册，不能重复注册。").arg(wizardtest::Id15)});
    EXPECT_EQ(again.notices, 0);
    EXPECT_FALSE(second->Entry().Registered());
    EXPECT_FALSE(findByName<TYRNEdit>(second, "edtNSRSBH")->isReadOnly()) << "the user may correct the id";
    EXPECT_EQ(h.storedCompanies(wizardtest::Id15), 1);
}

TEST(WizardBaseInfoRegistration, FailedSwitchPutsTheCurrentCompanyBackAndARetryOnlySwitches)
{
    WizardHost h;
    // A company entered before: the host's current-company record is its record.
    TStepWindow before;
    auto* earlier = before.place<TFrameBaseInfo_STD>();
    enter(earlier, "edtNSRSBH", wizardtest::Id18);
    enter(earlier, "edtQRNSRSBH", wizardtest::Id18);
    ASSERT_TRUE(earlier->SaveInfo());
    const auto current = GetCurrentCompany();
    ASSERT_TRUE(current);
    const qint32 earlierId = current->GetId();
    h.ui().ClearMessages();
    h.companies().ClearCalls();

    h.companies().FailNextSwitches(1);
    TStepWindow window;
    auto* frame = window.place<TFrameBaseInfo_STD>();
    enter(frame, "edtNSRSBH", wizardtest::Id15);
    enter(frame, "edtQRNSRSBH", wizardtest::Id15);
    EXPECT_FALSE(frame->SaveInfo()) << "the step stays";
    EXPECT_EQ(h.messages(), QStringList{QStringLiteral("切换企业失败：企业环境初始化未完成。")});
    EXPECT_EQ(GetCurrentCompany(), current);
    EXPECT_EQ(current->GetId(), earlierId) << "the current-company record is put back";
    EXPECT_EQ(current->GetNsrsbh(), wizardtest::Id18);
    EXPECT_EQ(window.notices, 1) << "the wizard knows the registered company";
    EXPECT_TRUE(frame->Entry().Registered());
    EXPECT_FALSE(frame->Entry().Entered());

    EXPECT_TRUE(frame->SaveInfo()) << "the retry enters the company";
    EXPECT_EQ(h.companies().Calls().filter(QStringLiteral("RegisterCompany")).size(), 1) << "registered once";
    EXPECT_EQ(h.companies().Calls().filter(QStringLiteral("SwitchCompany")).size(), 2);
    EXPECT_EQ(h.storedCompanies(wizardtest::Id15), 1);
    EXPECT_EQ(GetCurrentCompany()->GetNsrsbh(), wizardtest::Id15);
    EXPECT_EQ(window.notices, 1);
}

TEST(WizardBaseInfoRegistration, ZhejiangRemembersTheUserNameUnderTheCompanysId)
{
    WizardHost h;
    h.companies().AddNetTaxAccount(QStringLiteral("zj_user"), QStringLiteral("Zj#2024pw"),
                                   QStringLiteral("330106600037341"), QStringLiteral("杭州某公司"));
    TStepWindow window;
    auto* frame = window.place<TframeBaseInfo_ZJ>();
    enter(frame, "edtName", QStringLiteral("zj_user "));
    enter(frame, "edtPassWord", QStringLiteral("wrong"));
    EXPECT_FALSE(frame->SaveInfo());
    EXPECT_EQ(h.messages(), QStringList{QStringLiteral("网税系统用户名或密码错误，企业未注册。")});

    enter(frame, "edtPassWord", QStringLiteral("Zj#2024pw"));
    ASSERT_TRUE(frame->SaveInfo());
    ASSERT_TRUE(window.company);
    EXPECT_EQ(h.userConfig().ReadString(QStringLiteral("NetTaxSystemUserName"),
                                        QString::number(window.company->GetId()), QString()),
              QStringLiteral("zj_user "))
        << "the user name as typed, keyed by the company's numeric id";
}

TEST(WizardBaseInfoRegistration, ShanghaiCertificateCheckAndCryptType)
{
    WizardHost h;
    h.certificates().SetDriverInstalled(true);
    h.certificates().SetCertificate(true, QStringLiteral("310101000000000"));
    ASSERT_TRUE(h.certificates().SetPin(QStringLiteral("12345678")));
    TStepWindow window;
    auto* frame = window.place<TframeBaseInfo_SH>();
    auto* key = findByName<TYRNEdit>(frame, "edtPrivateKey");
    enter(frame, "edtDZBSZHH", QStringLiteral("310101000000000-1"));
    EXPECT_EQ(findByName<TYRNEdit>(frame, "edtKJYWRBM")->text(), QStringLiteral("310101000000000"));

    enter(frame, "edtPrivateKey", QStringLiteral("87654321"));
    EXPECT_FALSE(frame->SaveInfo());
    ASSERT_EQ(h.messages().size(), 1);
    EXPECT_EQ(h.messages().first(), h.certificates().GetLastError()->GetMessage()) << "the certificate manager's text";
    EXPECT_TRUE(key->text().isEmpty()) << "the private-key password is cleared after the check";
    EXPECT_FALSE(h.companies().Calls().contains(QStringLiteral("RegisterCompany 310101000000000")));

    enter(frame, "edtPrivateKey", QStringLiteral("secret"));
    click(frame, "rbMedia");
    EXPECT_TRUE(key->text().isEmpty()) << "and on a mode change";
    click(frame, "rbNet");

    enter(frame, "edtPrivateKey", QStringLiteral("12345678"));
    h.certificates().ClearCalls();
    ASSERT_TRUE(frame->SaveInfo()) << h.messages().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(key->text().isEmpty());
    EXPECT_EQ(h.platform().CryptType(QStringLiteral("310101000000000")), QStringLiteral("0013"))
        << "kept under the new company's key";
    EXPECT_TRUE(h.certificates().Calls().contains(QStringLiteral("Reset")));
    EXPECT_NE(h.services->Factory()->GetGlobalVars()->IndexOf(QStringLiteral("System_Logined")), -1);
}

TEST(WizardBaseInfoLayout, DeclareModesOfTheStandardStep)
{
    struct TRow
    {
        int declareMode;
        bool netShown;
        bool mediaShown;
        bool netSelected;
        int detailTop;
    };
    for (const TRow& row :
         {TRow{0, true, true, true, 86}, TRow{1, true, false, true, 86}, TRow{2, false, true, false, 86}}) {
        WizardHost h;
        h.sys().SetValue(QStringLiteral("GetDeclareMode"), row.declareMode);
        TStepWindow window;
        auto* frame = window.place<TFrameBaseInfo_STD>();
        EXPECT_EQ(findByName<QWidget>(frame, "pnlNet")->isVisible(), row.netShown) << row.declareMode;
        EXPECT_EQ(findByName<QWidget>(frame, "pnlMedia")->isVisible(), row.mediaShown) << row.declareMode;
        EXPECT_EQ(findByName<TYRNRadioButton>(frame, "rbNet")->isChecked(), row.netSelected) << row.declareMode;
        EXPECT_EQ(findByName<QWidget>(frame, "edtKJYWRMC")->isVisible(), !row.netSelected) << row.declareMode;
        EXPECT_EQ(findByName<QWidget>(frame, "pnlDetail")->y(), row.detailTop) << row.declareMode;
        EXPECT_EQ(findByName<TQmrtPanel>(frame, row.netSelected ? "pnlNet" : "pnlMedia")->color(),
                  QColor(255, 242, 230));
    }
    // Both offered: choosing media moves the details under the media panel.
    WizardHost h;
    TStepWindow window;
    auto* frame = window.place<TFrameBaseInfo_STD>();
    click(frame, "rbMedia");
    EXPECT_EQ(findByName<QWidget>(frame, "pnlMedia")->y(), 74);
    EXPECT_EQ(findByName<QWidget>(frame, "img_XZ")->y(), 121);
    EXPECT_EQ(findByName<QWidget>(frame, "pnlDetail")->y(), 137);
    EXPECT_FALSE(findByName<TYRNRadioButton>(frame, "rbNet")->isChecked());
    EXPECT_EQ(findByName<TQmrtPanel>(frame, "pnlNet")->color(), QColor(240, 240, 240));
}

TEST(WizardBaseInfoLayout, ShanghaiModesOrderPanelsAndRows)
{
    WizardHost h;
    TStepWindow window;
    auto* frame = window.place<TframeBaseInfo_SH>();
    const auto top = [&](const char* name) { return findByName<QWidget>(frame, name)->y(); };
    const auto shown = [&](const char* name) { return findByName<QWidget>(frame, name)->isVisible(); };
    // Certificate: net, arrow, details, then the other two.
    EXPECT_LT(top("pnlNet"), top("imgActive"));
    EXPECT_EQ(top("pnlDetail"), top("imgActive") + findByName<QWidget>(frame, "imgActive")->height());
    EXPECT_EQ(top("pnlSBMM"), top("pnlDetail") + 130 + 1);
    EXPECT_TRUE(shown("edtDZBSZHH"));
    EXPECT_TRUE(shown("lblHint"));
    EXPECT_TRUE(shown("edtPrivateKey"));
    EXPECT_FALSE(shown("edtQRNSRSBH"));
    EXPECT_FALSE(shown("edtKJYWRMC"));
    EXPECT_EQ(top("edtKJYWRBM"), 65);
    EXPECT_TRUE(findByName<TYRNEdit>(frame, "edtKJYWRBM")->isReadOnly());

    click(frame, "rbSBMM");
    EXPECT_EQ(top("pnlSBMM"), top("pnlNet") + 40 + 1);
    EXPECT_LT(top("pnlSBMM"), top("pnlDetail"));
    EXPECT_LT(top("pnlDetail"), top("pnlMedia"));
    EXPECT_FALSE(shown("edtDZBSZHH"));
    EXPECT_EQ(top("edtKJYWRBM"), 33);
    EXPECT_EQ(top("edtQRNSRSBH"), 65);
    EXPECT_FALSE(findByName<TYRNEdit>(frame, "edtKJYWRBM")->isReadOnly());

    click(frame, "rbMedia");
    EXPECT_LT(top("pnlMedia"), top("pnlDetail"));
    EXPECT_EQ(top("edtKJYWRBM"), 5);
    EXPECT_EQ(top("edtQRNSRSBH"), 37);
    EXPECT_EQ(top("edtKJYWRMC"), 67);
    EXPECT_TRUE(shown("edtKJYWRMC"));
    EXPECT_FALSE(findByName<TYRNRadioButton>(frame, "rbNet")->isChecked());
    EXPECT_FALSE(findByName<TYRNRadioButton>(frame, "rbSBMM")->isChecked());
}
