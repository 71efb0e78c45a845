// The add-company forms over the substitute host's database: their check tables, what they hand
// the host's company manager per form and mode, the Shanghai form's certificate check and crypt
// type, and what a save does when the host fails under it.
#include "company/newcompany/Tfrm_NewCompany_SBMM.h"
#include "company/newcompany/Tfrm_NewCompany_SH.h"
#include "company/newcompany/Tfrm_NewCompany_STD.h"
#include "company/newcompany/Tfrm_NewCompany_ZJ.h"

#include "tests/common/TestSupport.h"
#include "tests/company/wizard/WizardTestHost.h"

#include "host/services/store/TKjywrInfo.h"

#include "ui/controls/TPNGImageButtonEx.h"
#include "ui/controls/TQmrtPanel.h"
#include "ui/controls/TYRNEdit.h"
#include "ui/controls/TYRNRadioButton.h"
#include "ui/hints/TCustomHint.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

using testsupport::findByName;
using wizardtest::chinese;
using wizardtest::click;
using wizardtest::enter;
using wizardtest::focusedName;

namespace {

// Selects the form under test in the parameter rows and in the switches of formClass, TShownForm
// and validFields. A new value needs a case in those three; the log tag chosen in the exception
// test treats whatever is not STD, ZJ or SBMM as SH.
enum class TForm
{
    STD,
    ZJ,
    SBMM,
    SH,
};

// Besides labelling failures and screenshots, the name feeds formName, which drops its first 16
// characters. A form without a case here would yield the empty string, and substr(16) on that
// throws out_of_range.
const char* formClass(TForm form)
{
    switch (form) {
    case TForm::STD:
        return "Tfrm_NewCompany_STD";
    case TForm::ZJ:
        return "Tfrm_NewCompany_ZJ";
    case TForm::SBMM:
        return "Tfrm_NewCompany_SBMM";
    case TForm::SH:
        return "Tfrm_NewCompany_SH";
    }
    return "";
}

// Taxpayer id of the company in use before a form opens. It has to differ from the ids the forms
// register, so that the tests can tell "still the earlier company" from "switched to the new one"
// and no row meets it as a duplicate.
const QString earlierNsrsbh = QStringLiteral("91110000MA0000001X");
// The Zhejiang form is given a user name and a password but no taxpayer id. This id comes back
// from the host's account for zj_user, so the registration row expects it although nobody types
// it.
const QString zjNsrsbh = QStringLiteral("330106600037341");
const QString zjLongNsrsbh = QStringLiteral("330106600037342");
// Kept at namespace scope because a registration row stores a plain pointer to the expected user
// name: the bytes behind constData() must outlive the row. UTF-8 matches the fromUtf8 that turns
// the pointer back into text in the check.
const QByteArray zjLongUser = chinese(50).toUtf8();
// What the host's officer manager answers a save without officer data.
const QString officerNotice = QStringLiteral("请输入办税人员姓名。");

// The substitute host with one company entered before the form opens, the net-tax account of
// Zhejiang and a CA key for 310101000000000 with its PIN.
struct TFormsHost : wizardtest::WizardHost
{
    // Order matters: the earlier company and the accounts are set up first and the call records
    // are cleared last, so that what the tests count and search afterwards stems from the form
    // under test and not from this preparation.
    TFormsHost()
    {
        QString message;
        // EXPECT rather than ASSERT, as gtest's fatal assertions cannot be used in a constructor.
        // A failure is reported with the host's message and the null pointer is then skipped by
        // the test below.
        earlier = companies().Register(earlierNsrsbh, QStringLiteral("北京甲科技有限公司"), QString(), 1, message);
        EXPECT_TRUE(earlier) << message.toStdString();
        if (earlier)
            earlier->InitContext();
        // The arguments are user name, password, taxpayer id and company name. A Zhejiang save
        // with this pair registers 330106600037341; the same user with another password is
        // refused, which the refusal test uses.
        companies().AddNetTaxAccount(QStringLiteral("zj_user"), QStringLiteral("Zj#2024pw"), zjNsrsbh,
                                     QStringLiteral("杭州某公司"));
        // A user name and password of 100 bytes each, the most the form takes.
        companies().AddNetTaxAccount(chinese(50), chinese(50), zjLongNsrsbh, QStringLiteral("杭州某某公司"));
        certificates().SetDriverInstalled(true);
        // The certificate's account is the taxpayer id followed by "-1". Certificate rows type
        // that whole account, and the form takes the part before the dash as the id.
        certificates().SetCertificate(true, QStringLiteral("310101000000000"), QStringLiteral("310101000000000-1"));
        // The Shanghai rows type this same PIN when the certificate is to be accepted; 87654321 in
        // the refused certificate test differs from it on purpose.
        EXPECT_TRUE(certificates().SetPin(QStringLiteral("12345678")));
        // From here on registrations() starts at zero and the certificate record holds no entry,
        // which the checks for an absent "Reset" or "VerifyCompany" depend on.
        companies().ClearCalls();
        certificates().ClearCalls();
    }
    // Counts the recorded calls whose text contains "RegisterCompany", so it tells how often the
    // form asked the host, whether or not the host accepted. storedCompanies() is the check for
    // what was really kept.
    int registrations() const { return companies().Calls().filter(QStringLiteral("RegisterCompany")).size(); }
    // Looks for the text anywhere in a log line, so callers pass the handler's tag joined to the
    // message and need not know what else the line carries.
    bool logged(const QString& text) const
    {
        for (const QString& line : host.logLines()) {
            if (line.contains(text))
                return true;
        }
        return false;
    }

    // Null when the registration in the constructor failed. Tests compare its id with the current
    // company's id to prove that saving a new company did not change the one in use.
    std::shared_ptr<TKjywrInfo> earlier;
};

// A form shown the way its caller shows it, freed at the end.
class TShownForm
{
public:
    // The form is created without a parent, so this wrapper is its owner and deletes it. Declare
    // the TFormsHost before the wrapper: locals are destroyed in reverse order, and the form then
    // closes while its host still exists.
    explicit TShownForm(TForm form)
    {
        switch (form) {
        case TForm::STD:
            dlg = Tfrm_CustomDlgNew::Create<Tfrm_NewCompany_STD>(nullptr);
            break;
        case TForm::ZJ:
            dlg = Tfrm_CustomDlgNew::Create<Tfrm_NewCompany_ZJ>(nullptr);
            break;
        case TForm::SBMM:
            dlg = Tfrm_CustomDlgNew::Create<Tfrm_NewCompany_SBMM>(nullptr);
            break;
        case TForm::SH:
            dlg = Tfrm_CustomDlgNew::Create<Tfrm_NewCompany_SH>(nullptr);
            break;
        }
        dlg->CentreOnScreen();
        dlg->show();
        // Focus is only meaningful in an active window, and the tests read the focused field and
        // send keys and clicks. Without the wait those checks would depend on how quickly the
        // window system activates the form.
        EXPECT_TRUE(QTest::qWaitForWindowActive(dlg));
    }
    ~TShownForm()
    {
        // Closed first, as its run would close it, so that its close handler lets go of what its
        // showing switched on (the application's balloon hints) before the next test.
        if (dlg && dlg->isVisible())
            dlg->close();
        // The QPointer is null if something else has already deleted the form, and deleting null
        // does nothing.
        delete dlg.data();
    }
    // Two wrappers for one form would each try to end it: the first to go would close and delete
    // the form while the other was still in use.
    TShownForm(const TShownForm&) = delete;
    TShownForm& operator=(const TShownForm&) = delete;

    Tfrm_KPRXCustomDlg* operator->() const { return dlg; }
    Tfrm_KPRXCustomDlg* get() const { return dlg; }

    // A guarded pointer instead of a plain one: Qt sets it to null when the form is deleted
    // elsewhere, so the destructor neither closes nor deletes a form that is gone.
    QPointer<Tfrm_KPRXCustomDlg> dlg;
};

using TFields = QList<std::pair<const char*, QString>>;

// The mode's radio button, then the fields; a field named "rb..." without text is a click.
void fill(QWidget* root, const char* mode, const TFields& fields)
{
    // Null leaves the form in the mode it opened with, which is network mode for the standard form
    // under the default setting and certificate mode for the Shanghai form.
    if (mode)
        click(root, mode);
    // The list is worked through in order, so a row can type a field in one mode and switch
    // afterwards. StandardNetwork does so: it fills edtKJYWRMC in media mode and then clicks
    // rbNet, which hides that field.
    for (const auto& [name, text] : fields) {
        // The test is isNull, not isEmpty: QString() marks a click, while an empty but non-null
        // text for such a name would go to enter. A null text for a field not starting with "rb"
        // is entered like other text.
        if (text.isNull() && qstrncmp(name, "rb", 2) == 0)
            click(root, name);
        else
            enter(root, name, text);
    }
}

// Fields each form accepts and registers.
TFields validFields(TForm form)
{
    // The values assume the mode a form opens with, so callers pass null as the mode, or rbNet for
    // the standard form. Those of Zhejiang and Shanghai must agree with the account, certificate
    // and PIN that TFormsHost sets up.
    switch (form) {
    case TForm::STD:
        return {{"edtNSRSBH", wizardtest::Id15}, {"edtQRNSRSBH", wizardtest::Id15}};
    case TForm::ZJ:
        return {{"edtName", QStringLiteral("zj_user")}, {"edtPassWord", QStringLiteral("Zj#2024pw")}};
    case TForm::SBMM:
        return {{"edtNSRSBH", wizardtest::Id18}, {"edtSBMM", QStringLiteral("12ab")}};
    case TForm::SH:
        return {{"edtDZBSZHH", QStringLiteral("310101000000000-1")}, {"edtPrivateKey", QStringLiteral("12345678")}};
    }
    return {};
}

// ---- check tables ----------------------------------------------------------------------------

struct TCheckRow
{
    // Becomes the last part of the test's name through rowName, so it must be unique within its
    // suite and made of letters, digits and underscores, as gtest demands.
    const char* label;
    const char* mode; // the radio button clicked first, or null
    TFields fields;
    // A UTF-16 literal, turned into a QString by runCheckRow. The whole text is compared,
    // punctuation included.
    const char16_t* message;
    const char* focus; // null: the field named cannot take the focus
};

// gtest finds this overload by the argument's type and prints the label for a failing row; without
// it the output would be a dump of the struct's bytes.
void PrintTo(const TCheckRow& row, std::ostream* os)
{
    *os << row.label;
}

// Runs one refused save from start to end on a host and form of its own, so no row depends on what
// an earlier one typed or stored. The host is declared first because the form must be destroyed
// before it.
void runCheckRow(TForm kind, const TCheckRow& row)
{
    TFormsHost h;
    TShownForm form(kind);
    fill(form.get(), row.mode, row.fields);
    click(form.get(), "btnSave");
    // Comparing the complete list pins two things: the text, and that checking stops at the first
    // failure. A form that went on to the next check would add a second message and fail here.
    EXPECT_EQ(h.messages(), QStringList{QString::fromUtf16(row.message)}) << "one message, the first failure's";
    if (row.focus) {
        EXPECT_EQ(focusedName(form.get()), QLatin1String(row.focus));
    }
    // The refusal has to come before the host is asked. The two checks together cover the call
    // itself and the registration record that would have been handed over.
    EXPECT_EQ(h.registrations(), 0) << "nothing registered";
    EXPECT_EQ(h.companies().LastRegInfo(), nullptr);
    // mrNone together with a visible form means the dialog has not ended: the user can correct the
    // field and press the button again, which is why the button must be enabled too.
    EXPECT_EQ(form->modalResult(), vcl::mrNone);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(findByName<QWidget>(form.get(), "btnSave")->isEnabled());
    // The Zhejiang form starts over after a refusal. That is why its rows expect the focus in
    // edtName even when it was the password that failed.
    if (kind == TForm::ZJ) {
        EXPECT_TRUE(findByName<TYRNEdit>(form.get(), "edtName")->text().isEmpty());
        EXPECT_TRUE(findByName<TYRNEdit>(form.get(), "edtPassWord")->text().isEmpty());
    }
}

// A blank followed by 20 valid characters. The standard and declaration password forms cut it to
// 20 and report the format, while the Shanghai form reports the length, so it counts the text as
// typed before trimming it.
const QString blank21 = QStringLiteral(" ") + wizardtest::Id20; // 21 as typed
// Generic so that it serves the check rows and the registration rows alike; it needs no more of
// the parameter type than a label.
const auto rowName = [](const auto& info) { return std::string(info.param.label); };

// An empty fixture of its own for each form, since the rows are tied to a fixture: the form's rows
// are then named, filtered and run as a separate suite.
class TfrmNewCompanySTDCheck : public ::testing::TestWithParam<TCheckRow>
{
};

TEST_P(TfrmNewCompanySTDCheck, RefusesWithTheMessageAndFocusAndRegistersNothing)
{
    // The rows of this form click a mode first, because the name field takes part in the check in
    // media mode and not in network mode. In media mode the id and its confirmation are checked
    // before the name.
    runCheckRow(TForm::STD, GetParam());
}

// The id edit takes 20 characters: a 21st after a blank is cut, and what is left is no id.
INSTANTIATE_TEST_SUITE_P(
    Rows, TfrmNewCompanySTDCheck,
    ::testing::Values(
        TCheckRow{"NoId", "rbNet", {}, u"请输入纳税人识别号。", "edtNSRSBH"},
        TCheckRow{"BlankId", "rbNet", {{"edtNSRSBH", QStringLiteral("   ")}}, u"请输入纳税人识别号。", "edtNSRSBH"},
        TCheckRow{"IdWithADash",
                  "rbNet",
                  {{"edtNSRSBH", QStringLiteral("1101056-0003734")}},
                  u"您输入的纳税人识别号格式不正确，只允许输入数字或字母。",
                  "edtNSRSBH"},
        TCheckRow{"TwentyOneWithALeadingBlankIsCut",
                  "rbNet",
                  {{"edtNSRSBH", blank21}, {"edtQRNSRSBH", wizardtest::Id20}},
                  u"您输入的纳税人识别号格式不正确，只允许输入数字或字母。",
                  "edtNSRSBH"},
        TCheckRow{"ConfirmationDiffers",
                  "rbNet",
                  {{"edtNSRSBH", wizardtest::Id15}, {"edtQRNSRSBH", QStringLiteral("110105600037342")}},
                  u"您两次输入的纳税人识别号不一致，请重新输入。",
                  "edtQRNSRSBH"},
        TCheckRow{"MediaName101Chinese",
                  "rbMedia",
                  {{"edtNSRSBH", wizardtest::Id15}, {"edtQRNSRSBH", wizardtest::Id15}, {"edtKJYWRMC", chinese(101)}},
                  u"您输入的纳税人名称已大于200位。",
                  "edtKJYWRMC"},
        TCheckRow{
            "MediaNoName",
            "rbMedia",
            {{"edtNSRSBH", wizardtest::Id15}, {"edtQRNSRSBH", wizardtest::Id15}, {"edtKJYWRMC", QStringLiteral(" ")}},
            u"请输入纳税人名称。",
            "edtKJYWRMC"},
        TCheckRow{"ConfirmationDiffersOnlyInCase",
                  "rbNet",
                  {{"edtNSRSBH", wizardtest::Id18}, {"edtQRNSRSBH", QStringLiteral("91350100m000100Y43")}},
                  u"您两次输入的纳税人识别号不一致，请重新输入。",
                  "edtQRNSRSBH"},
        TCheckRow{"ConfirmationMatchesWhenTrimmed",
                  "rbMedia",
                  {{"edtNSRSBH", wizardtest::Id15},
                   {"edtQRNSRSBH", QStringLiteral(" ") + wizardtest::Id15 + QStringLiteral(" ")}},
                  u"请输入纳税人名称。",
                  "edtKJYWRMC"},
        TCheckRow{
            "MediaName201Bytes",
            "rbMedia",
            {{"edtNSRSBH", wizardtest::Id15}, {"edtQRNSRSBH", wizardtest::Id15}, {"edtKJYWRMC", chinese(100) + u'a'}},
            u"您输入的纳税人名称已大于200位。",
            "edtKJYWRMC"}),
    rowName);

class TfrmNewCompanySBMMCheck : public ::testing::TestWithParam<TCheckRow>
{
};

TEST_P(TfrmNewCompanySBMMCheck, RefusesWithTheMessageAndFocusAndRegistersNothing)
{
    runCheckRow(TForm::SBMM, GetParam());
}

// The id is checked before the password: IdWithADash leaves the password out and still gets the
// id's message. A field holding its own prompt text counts as empty. The password's limit is 20
// bytes with two for a Chinese character: 11 of them make 22 and 10 plus a letter make 21, both
// refused, while 10 alone pass in the registration rows.
INSTANTIATE_TEST_SUITE_P(
    Rows, TfrmNewCompanySBMMCheck,
    ::testing::Values(
        TCheckRow{"NoId", nullptr, {{"edtSBMM", QStringLiteral("12ab")}}, u"请输入纳税人识别号。", "edtNSRSBH"},
        TCheckRow{"IdIsThePrompt",
                  nullptr,
                  {{"edtNSRSBH", QStringLiteral("请输入纳税人识别号")}, {"edtSBMM", QStringLiteral("12ab")}},
                  u"请输入纳税人识别号。",
                  "edtNSRSBH"},
        TCheckRow{"IdWithADash",
                  nullptr,
                  {{"edtNSRSBH", QStringLiteral("1101056-0003734")}},
                  u"您输入的纳税人识别号格式不正确，只允许输入数字或字母。",
                  "edtNSRSBH"},
        TCheckRow{"TwentyOneWithALeadingBlankIsCut",
                  nullptr,
                  {{"edtNSRSBH", blank21}},
                  u"您输入的纳税人识别号格式不正确，只允许输入数字或字母。",
                  "edtNSRSBH"},
        TCheckRow{"NoPassword", nullptr, {{"edtNSRSBH", wizardtest::Id15}}, u"请输入申报密码。", "edtSBMM"},
        TCheckRow{"PasswordIsThePrompt",
                  nullptr,
                  {{"edtNSRSBH", wizardtest::Id15}, {"edtSBMM", QStringLiteral("请输入申报密码")}},
                  u"请输入申报密码。",
                  "edtSBMM"},
        TCheckRow{"Password11Chinese",
                  nullptr,
                  {{"edtNSRSBH", wizardtest::Id15}, {"edtSBMM", chinese(11)}},
                  u"您输入的申报密码长度不能大于20位。",
                  "edtSBMM"},
        TCheckRow{"BlankId",
                  nullptr,
                  {{"edtNSRSBH", QStringLiteral("   ")}, {"edtSBMM", QStringLiteral("12ab")}},
                  u"请输入纳税人识别号。",
                  "edtNSRSBH"},
        TCheckRow{"BlankPassword",
                  nullptr,
                  {{"edtNSRSBH", wizardtest::Id15}, {"edtSBMM", QStringLiteral("   ")}},
                  u"请输入申报密码。",
                  "edtSBMM"},
        TCheckRow{"Password21Bytes",
                  nullptr,
                  {{"edtNSRSBH", wizardtest::Id15}, {"edtSBMM", chinese(10) + u'a'}},
                  u"您输入的申报密码长度不能大于20位。",
                  "edtSBMM"}),
    rowName);

class TfrmNewCompanyZJCheck : public ::testing::TestWithParam<TCheckRow>
{
};

// Every refusal empties both edits and puts the focus in the user name.
TEST_P(TfrmNewCompanyZJCheck, RefusesEmptiesBothEditsAndFocusesTheUserName)
{
    runCheckRow(TForm::ZJ, GetParam());
}

// Limits are counted in bytes, two for a Chinese character: 51 make 102 and 50 plus a letter make
// 101, both refused. Exactly 50 make 100 and pass, which shows in the next check's message, the
// one for the missing password. User name checks come before password checks, and the prompt text
// counts as no user name.
INSTANTIATE_TEST_SUITE_P(
    Rows, TfrmNewCompanyZJCheck,
    ::testing::Values(
        TCheckRow{"NoUserName", nullptr, {{"edtPassWord", QStringLiteral("pw")}}, u"请输入网税系统用户名。", "edtName"},
        TCheckRow{"UserNameIsThePrompt",
                  nullptr,
                  {{"edtName", QStringLiteral("请输入浙江网税系统用户名")}},
                  u"请输入网税系统用户名。",
                  "edtName"},
        TCheckRow{"UserName51Chinese",
                  nullptr,
                  {{"edtName", chinese(51)}},
                  u"您输入的网税系统用户名长度不能大于100位。",
                  "edtName"},
        TCheckRow{
            "NoPassword", nullptr, {{"edtName", QStringLiteral("zj_user")}}, u"请输入网税系统用户密码。", "edtName"},
        TCheckRow{"Password51Chinese",
                  nullptr,
                  {{"edtName", QStringLiteral("zj_user")}, {"edtPassWord", chinese(51)}},
                  u"您输入的网税系统用户密码长度不能大于100位。",
                  "edtName"},
        TCheckRow{"BlankUserName",
                  nullptr,
                  {{"edtName", QStringLiteral("   ")}, {"edtPassWord", QStringLiteral("pw")}},
                  u"请输入网税系统用户名。",
                  "edtName"},
        TCheckRow{"UserName101Bytes",
                  nullptr,
                  {{"edtName", chinese(50) + u'a'}},
                  u"您输入的网税系统用户名长度不能大于100位。",
                  "edtName"},
        TCheckRow{
            "UserName100BytesPasses", nullptr, {{"edtName", chinese(50)}}, u"请输入网税系统用户密码。", "edtName"},
        TCheckRow{"BlankPassword",
                  nullptr,
                  {{"edtName", QStringLiteral("zj_user")}, {"edtPassWord", QStringLiteral("   ")}},
                  u"请输入网税系统用户密码。",
                  "edtName"},
        TCheckRow{"Password101Bytes",
                  nullptr,
                  {{"edtName", QStringLiteral("zj_user")}, {"edtPassWord", chinese(50) + u'a'}},
                  u"您输入的网税系统用户密码长度不能大于100位。",
                  "edtName"}),
    rowName);

class TfrmNewCompanySHCheck : public ::testing::TestWithParam<TCheckRow>
{
};

TEST_P(TfrmNewCompanySHCheck, RefusesWithTheMessageAndFocusAndRegistersNothing)
{
    // Rows with a null mode check the certificate mode the form opens in. They name no focus, so
    // runCheckRow leaves the focus out for them.
    runCheckRow(TForm::SH, GetParam());
}

// The same checks are tried per mode because the modes use different fields. "31010100000000W" has
// 15 characters and ends in W, which is refused in media and declaration password mode alike. In
// CertificateIdOf21Characters the part before the dash has 20 + 1 = 21 characters and gets the
// format message, whereas the 21 characters of blank21 get the length message.
INSTANTIATE_TEST_SUITE_P(
    Rows, TfrmNewCompanySHCheck,
    ::testing::Values(
        TCheckRow{"CertificateNoAccount", nullptr, {}, u"请输入纳税人识别号。", nullptr},
        TCheckRow{"CertificateTwentyOneWithALeadingBlank",
                  nullptr,
                  {{"edtDZBSZHH", blank21}, {"edtPrivateKey", QStringLiteral("12345678")}},
                  u"您输入的纳税人识别号长度不能大于20位。",
                  nullptr},
        TCheckRow{"MediaIdWithADash",
                  "rbMedia",
                  {{"edtNSRSBH", QStringLiteral("310101-00000000")}},
                  u"您输入的纳税人识别号格式不正确，只允许输入数字或字母。",
                  "edtNSRSBH"},
        TCheckRow{"MediaTwentyOneWithALeadingBlank",
                  "rbMedia",
                  {{"edtNSRSBH", blank21}, {"edtQRNSRSBH", wizardtest::Id20}},
                  u"您输入的纳税人识别号长度不能大于20位。",
                  "edtNSRSBH"},
        TCheckRow{"MediaName101Chinese",
                  "rbMedia",
                  {{"edtNSRSBH", QStringLiteral("310101000000000")},
                   {"edtQRNSRSBH", QStringLiteral("310101000000000")},
                   {"edtKJYWRMC", chinese(101)}},
                  u"您输入的纳税人名称已大于200位。",
                  "edtKJYWRMC"},
        TCheckRow{
            "MediaNoName",
            "rbMedia",
            {{"edtNSRSBH", QStringLiteral("310101000000000")}, {"edtQRNSRSBH", QStringLiteral("310101000000000")}},
            u"请输入纳税人名称。",
            "edtKJYWRMC"},
        TCheckRow{
            "DeclarePasswordConfirmationDiffers",
            "rbSBMM",
            {{"edtNSRSBH", QStringLiteral("310101000000000")}, {"edtQRNSRSBH", QStringLiteral("310101000000001")}},
            u"您两次输入的纳税人识别号不一致，请重新输入。",
            "edtQRNSRSBH"},
        TCheckRow{
            "DeclarePasswordProjectNumber",
            "rbSBMM",
            {{"edtNSRSBH", QStringLiteral("31010100000000W")}, {"edtQRNSRSBH", QStringLiteral("31010100000000W")}},
            u"外建企业请输入14位项目编号即可，请重新输入。",
            "edtNSRSBH"},
        TCheckRow{
            "CertificateIdOf21Characters",
            nullptr,
            {{"edtDZBSZHH", wizardtest::Id20 + QStringLiteral("1-1")}, {"edtPrivateKey", QStringLiteral("12345678")}},
            u"您输入的纳税人识别号格式不正确，只允许输入数字或字母。",
            nullptr},
        TCheckRow{
            "MediaBlankId", "rbMedia", {{"edtNSRSBH", QStringLiteral("   ")}}, u"请输入纳税人识别号。", "edtNSRSBH"},
        TCheckRow{"MediaConfirmationDiffers",
                  "rbMedia",
                  {{"edtNSRSBH", QStringLiteral("310101000000000")},
                   {"edtQRNSRSBH", QStringLiteral("310101000000001")},
                   {"edtKJYWRMC", QStringLiteral("上海某公司")}},
                  u"您两次输入的纳税人识别号不一致，请重新输入。",
                  "edtQRNSRSBH"},
        TCheckRow{"MediaName201Bytes",
                  "rbMedia",
                  {{"edtNSRSBH", QStringLiteral("310101000000000")},
                   {"edtQRNSRSBH", QStringLiteral("310101000000000")},
                   {"edtKJYWRMC", chinese(100) + u'a'}},
                  u"您输入的纳税人名称已大于200位。",
                  "edtKJYWRMC"},
        TCheckRow{"MediaProjectNumber",
                  "rbMedia",
                  {{"edtNSRSBH", QStringLiteral("31010100000000W")},
                   {"edtQRNSRSBH", QStringLiteral("31010100000000W")},
                   {"edtKJYWRMC", QStringLiteral("外建项目")}},
                  u"外建企业请输入14位项目编号即可，请重新输入。",
                  "edtNSRSBH"}),
    rowName);

// ---- registration ----------------------------------------------------------------------------

struct TRegistrationRow
{
    // Names the test and, prefixed with "NewCompany", its screenshot, so it must be unique among
    // the rows.
    const char* label;
    TForm form;
    // For the Shanghai form null has a second meaning: the check of the certificate manager's
    // "Reset" takes a null mode as certificate mode. A row that clicked rbNet instead would be
    // taken for another mode.
    const char* mode;
    TFields fields;
    // Compared as a whole list, so an additional call fails the row as surely as a missing one.
    // This is how a hidden name that slipped through would be caught: it would add a SetName
    // entry.
    QStringList calls; // what the host's registration record saw, in order
    const char* nsrsbh; // of the company registered
    const char* netTaxUser; // remembered under NetTaxSystemUserName, or null
    const char* cryptType; // the Shanghai crypt type, or null
};

void PrintTo(const TRegistrationRow& row, std::ostream* os)
{
    *os << row.label;
}

// Its own fixture because the parameter type differs from the check rows': these rows describe a
// save that succeeds.
class NewCompanyFormsRegistration : public ::testing::TestWithParam<TRegistrationRow>
{
};

TEST_P(NewCompanyFormsRegistration, RegistersTheShownFieldsWithoutEnteringTheCompany)
{
    // A reference suffices, as gtest keeps the parameter alive for the whole test.
    const TRegistrationRow& row = GetParam();
    TFormsHost h;
    TShownForm form(row.form);
    fill(form.get(), row.mode, row.fields);
    // Taken before the save, because a successful save ends the dialog.
    testsupport::saveScreenshot(form->grab().toImage(), QStringLiteral("NewCompany") + QLatin1String(row.label));
    click(form.get(), "btnSave");

    EXPECT_EQ(h.regCalls(), row.calls);
    // The form reports its own success first, and the officer manager's notice follows because no
    // officer data was entered. That second message does not undo the registration: the result is
    // still mrOk.
    EXPECT_EQ(h.messages(), (QStringList{QStringLiteral("保存成功。"), officerNotice}))
        << "then the officer manager is told to save";
    EXPECT_EQ(form->modalResult(), vcl::mrOk);
    const QString nsrsbh = QLatin1String(row.nsrsbh);
    // Fatal, because the lines below take item 0 of the list loaded for this id, which must exist.
    // Expecting exactly one also rules out a double registration.
    ASSERT_EQ(h.storedCompanies(nsrsbh), 1) << "stored in the host's database";
    EXPECT_EQ(h.registrations(), 1);
    std::shared_ptr<IKjywrInfos> list;
    ASSERT_EQ(h.services->KjywrInfoManager()->LoadKjywrInfos(list, nsrsbh, 0), 0);
    // The host assigns this id at registration. It is read back here because the user settings
    // checked below are stored under the id and not under the taxpayer id.
    const qint32 id = list->GetItem(0)->GetId();

    // Registered only: the company in use stays the one entered before.
    EXPECT_TRUE(h.companies().Calls().filter(QStringLiteral("SwitchCompany")).isEmpty());
    // Fatal, since the next lines dereference the current company.
    ASSERT_TRUE(GetCurrentCompany());
    EXPECT_EQ(GetCurrentCompany()->GetId(), h.earlier->GetId());
    EXPECT_EQ(GetCurrentCompany()->GetNsrsbh(), earlierNsrsbh);
    // The environment holds its own key of the company in use, so it is checked besides the
    // company object: the two must still name the same company after the save.
    EXPECT_EQ(h.access->AppEnvironment()->GetCurrentCompanyKey(), earlierNsrsbh);

    // The default is an empty string, so a row with a null user name demands that nothing was
    // remembered, and a row with a name demands exactly that name in trimmed form.
    EXPECT_EQ(h.userConfig().ReadString(QStringLiteral("NetTaxSystemUserName"), QString::number(id), QString()),
              row.netTaxUser ? QString::fromUtf8(row.netTaxUser) : QString());
    EXPECT_EQ(h.userConfig().ReadString(QStringLiteral("SysConfig"), QStringLiteral("SHCARember%1").arg(id), QString()),
              QString())
        << "remembering the PIN is the PIN prompt's choice";
    // Null turns into an empty string, which is also what the two reads must give when no crypt
    // type was stored. The standard, Zhejiang and declaration password forms are thereby checked
    // for leaving it alone.
    const QString code = row.cryptType ? QLatin1String(row.cryptType) : QString();
    // The type is looked up both at the platform and in the company's settings, under the new
    // company's taxpayer id, so the row fails if just one of the two places was written.
    EXPECT_EQ(h.platform().CryptType(nsrsbh), code);
    EXPECT_EQ(h.access->AppEnvironment()->ReadCompanySetting(nsrsbh, QStringLiteral("cryptType")), code);
    // The comparison below runs for the other forms and modes too and then expects no "Reset". It
    // works because TFormsHost clears the certificate record before the form opens.
    const bool certificate = row.form == TForm::SH && !row.mode;
    EXPECT_EQ(h.certificates().Calls().contains(QStringLiteral("Reset")), certificate)
        << "Reset in certificate mode only";
}

// The calls show what each mode hands over: SetNetMode is 0 in the media rows and 1 in the others,
// and SetKind is 2 for Zhejiang and 0 elsewhere. Blanks are trimmed: " zj_user " arrives as
// "zj_user", and an 18 character id between two blanks counts 20 as typed. The certificate account
// "310101000000000-1" yields the id "310101000000000". SetPassword is recorded without its value.
// An id whose 15th character is X passes, where W is refused.
INSTANTIATE_TEST_SUITE_P(
    Forms, NewCompanyFormsRegistration,
    ::testing::Values(
        // A name typed in media mode stays out once network mode hides it; 20 as typed is allowed.
        TRegistrationRow{"StandardNetwork",
                         TForm::STD,
                         "rbMedia",
                         {{"edtKJYWRMC", QStringLiteral("隐藏的名称")},
                          {"edtNSRSBH", QStringLiteral(" ") + wizardtest::Id18 + QStringLiteral(" ")},
                          {"edtQRNSRSBH", wizardtest::Id18},
                          {"rbNet", QString()}},
                         {QStringLiteral("SetNsrsbh ") + wizardtest::Id18, QStringLiteral("SetNetMode 1"),
                          QStringLiteral("SetKind 0")},
                         "91350100M000100Y43",
                         nullptr,
                         nullptr},
        TRegistrationRow{
            "StandardMedia100Chinese",
            TForm::STD,
            "rbMedia",
            {{"edtNSRSBH", wizardtest::Id15}, {"edtQRNSRSBH", wizardtest::Id15}, {"edtKJYWRMC", chinese(100)}},
            {QStringLiteral("SetNsrsbh ") + wizardtest::Id15, QStringLiteral("SetName ") + chinese(100),
             QStringLiteral("SetNetMode 0"), QStringLiteral("SetKind 0")},
            "110105600037341",
            nullptr,
            nullptr},
        TRegistrationRow{"Zhejiang",
                         TForm::ZJ,
                         nullptr,
                         {{"edtName", QStringLiteral(" zj_user ")}, {"edtPassWord", QStringLiteral("Zj#2024pw")}},
                         {QStringLiteral("SetPassword"), QStringLiteral("SetAccount zj_user"),
                          QStringLiteral("SetNetMode 1"), QStringLiteral("SetKind 2")},
                         "330106600037341",
                         "zj_user",
                         nullptr},
        TRegistrationRow{"Zhejiang100BytesEach",
                         TForm::ZJ,
                         nullptr,
                         {{"edtName", chinese(50)}, {"edtPassWord", chinese(50)}},
                         {QStringLiteral("SetPassword"), QStringLiteral("SetAccount ") + chinese(50),
                          QStringLiteral("SetNetMode 1"), QStringLiteral("SetKind 2")},
                         "330106600037342",
                         zjLongUser.constData(),
                         nullptr},
        TRegistrationRow{"DeclarePassword20Bytes",
                         TForm::SBMM,
                         nullptr,
                         {{"edtNSRSBH", wizardtest::Id15}, {"edtSBMM", chinese(10)}},
                         {QStringLiteral("SetNsrsbh ") + wizardtest::Id15, QStringLiteral("SetPassword"),
                          QStringLiteral("SetNetMode 1"), QStringLiteral("SetKind 0")},
                         "110105600037341",
                         "110105600037341",
                         nullptr},
        TRegistrationRow{"ShanghaiMediaFifteenthCharacterBesideW",
                         TForm::SH,
                         "rbMedia",
                         {{"edtNSRSBH", QStringLiteral("31010100000000X")},
                          {"edtQRNSRSBH", QStringLiteral("31010100000000X")},
                          {"edtKJYWRMC", QStringLiteral("上海某公司")}},
                         {QStringLiteral("SetNsrsbh 31010100000000X"), QStringLiteral("SetName 上海某公司"),
                          QStringLiteral("SetNetMode 0"), QStringLiteral("SetKind 0")},
                         "31010100000000X",
                         nullptr,
                         "0013"},
        // The host's record makes the taxpayer id the user name when no account is given.
        TRegistrationRow{"DeclarePassword",
                         TForm::SBMM,
                         nullptr,
                         {{"edtNSRSBH", wizardtest::Id18}, {"edtSBMM", QStringLiteral(" 12ab ")}},
                         {QStringLiteral("SetNsrsbh ") + wizardtest::Id18, QStringLiteral("SetPassword"),
                          QStringLiteral("SetNetMode 1"), QStringLiteral("SetKind 0")},
                         "91350100M000100Y43",
                         "91350100M000100Y43",
                         nullptr},
        TRegistrationRow{
            "ShanghaiCertificate",
            TForm::SH,
            nullptr,
            {{"edtDZBSZHH", QStringLiteral("310101000000000-1")}, {"edtPrivateKey", QStringLiteral("12345678")}},
            {QStringLiteral("SetAccount 310101000000000-1"), QStringLiteral("SetNsrsbh 310101000000000"),
             QStringLiteral("SetNetMode 1"), QStringLiteral("SetKind 0")},
            "310101000000000",
            nullptr,
            "0013"},
        TRegistrationRow{"ShanghaiDeclarePassword",
                         TForm::SH,
                         "rbSBMM",
                         {{"edtNSRSBH", QStringLiteral(" ") + wizardtest::Id18 + QStringLiteral(" ")},
                          {"edtQRNSRSBH", wizardtest::Id18}},
                         {QStringLiteral("SetNsrsbh ") + wizardtest::Id18, QStringLiteral("SetNetMode 1"),
                          QStringLiteral("SetKind 0")},
                         "91350100M000100Y43",
                         nullptr,
                         "0006"},
        TRegistrationRow{"ShanghaiMedia100Chinese",
                         TForm::SH,
                         "rbMedia",
                         {{"edtNSRSBH", QStringLiteral("310101000000000")},
                          {"edtQRNSRSBH", QStringLiteral("310101000000000")},
                          {"edtKJYWRMC", chinese(100)}},
                         {QStringLiteral("SetNsrsbh 310101000000000"), QStringLiteral("SetName ") + chinese(100),
                          QStringLiteral("SetNetMode 0"), QStringLiteral("SetKind 0")},
                         "310101000000000",
                         nullptr,
                         "0013"}),
    rowName);

// ---- failures under a save -------------------------------------------------------------------

class NewCompanyFormsSave : public ::testing::TestWithParam<TForm>
{
};

// "Tfrm_NewCompany_" has 16 characters, so "Tfrm_NewCompany_STD" becomes "STD" and the tests read
// Forms/NewCompanyFormsSave...STD.
const auto formName = [](const auto& info) { return std::string(formClass(info.param)).substr(16); };

// The host raises in the middle of the registration: the user sees why, the error line carries the
// handler's tag, and the form can be used again.
TEST_P(NewCompanyFormsSave, AnExceptionIsShownLoggedAndTheSaveButtonComesBack)
{
    const TForm kind = GetParam();
    TFormsHost h;
    TShownForm form(kind);
    fill(form.get(), nullptr, validFields(kind));
    // Armed after the form is filled and valid for one registration, so the first click meets the
    // exception and the second save in this test goes through.
    h.companies().RaiseOnNextRegister(QStringLiteral("主机注册服务异常"));
    click(form.get(), "btnSave");
    // The raised text stands alone: neither a success message nor the officer manager's notice may
    // follow a registration that failed.
    EXPECT_EQ(h.messages(), QStringList{QStringLiteral("主机注册服务异常")});
    // The tag names the method that handles the exception, and this differs by form: the click
    // handler itself for the standard and Shanghai forms, NewCompany for the other two. Moving a
    // handler changes the tag and breaks this check.
    const char* tag = kind == TForm::STD ? "[Tfrm_NewCompany_STD.btnSaveClick]"
        : kind == TForm::ZJ              ? "[Tfrm_NewCompany_ZJ.NewCompany]"
        : kind == TForm::SBMM            ? "[Tfrm_NewCompany_SBMM.NewCompany]"
                                         : "[Tfrm_NewCompany_SH.btnSaveClick]";
    EXPECT_TRUE(h.logged(QLatin1String(tag) + QStringLiteral("主机注册服务异常"))) << tag;
    EXPECT_EQ(form->modalResult(), vcl::mrNone);
    EXPECT_TRUE(findByName<QWidget>(form.get(), "btnSave")->isEnabled());
    // The details panel is checked as well as the button: if it stayed disabled, the form would be
    // open but could not be filled in again.
    EXPECT_TRUE(findByName<QWidget>(form.get(), "pnlDetail")->isEnabled());
    // These two forms start over after a failed registration. The edits are found through the
    // panel, so one added to it later is covered without a change here.
    if (kind == TForm::ZJ || kind == TForm::SBMM) {
        for (TYRNEdit* edit : findByName<QWidget>(form.get(), "pnlDetail")->findChildren<TYRNEdit*>())
            EXPECT_TRUE(edit->text().isEmpty()) << edit->objectName().toStdString() << " is emptied after a failure";
    }

    // The next save registers.
    h.ui().ClearMessages();
    // The whole set is entered again, because two of the forms have just emptied their edits. It
    // also shows that the fields accept input after the failure.
    fill(form.get(), nullptr, validFields(kind));
    click(form.get(), "btnSave");
    // The messages were cleared above, so the first one belongs to this second save. value(0)
    // gives an empty string on an empty list, so a missing message fails the check instead of
    // stopping the program.
    EXPECT_EQ(h.messages().value(0), QStringLiteral("保存成功。"));
    EXPECT_EQ(form->modalResult(), vcl::mrOk);
}

// While the save runs (here: while "保存成功。" is on the screen) its button is disabled, so a
// second click cannot register the company twice.
TEST_P(NewCompanyFormsSave, TheSaveButtonIsDisabledWhileTheSaveRuns)
{
    const TForm kind = GetParam();
    TFormsHost h;
    TShownForm form(kind);
    fill(form.get(), nullptr, validFields(kind));
    auto* save = findByName<QAbstractButton>(form.get(), "btnSave");
    // Counts how often the observer met the success message. Without it the test would pass even
    // if the message never came and the checks inside the observer never ran.
    int seen = 0;
    // The observer runs while the message is being shown, which is inside the save: the click
    // handler has not returned yet. That is the moment at which a second click must have no
    // effect.
    h.ui().SetObserver([&](const TUIMessage& message) {
        // The save also brings up the officer manager's notice; only the success message is looked
        // at, so that seen ends at exactly 1.
        if (message.text != QStringLiteral("保存成功。"))
            return;
        ++seen;
        EXPECT_FALSE(save->isEnabled());
        // Qt does not deliver a click to a disabled button. If the button were enabled, this would
        // start a second save inside the first, and the registration count below would show it.
        QTest::mouseClick(save, Qt::LeftButton);
    });
    click(form.get(), "btnSave");
    // The lambda refers to local variables by reference, so it is taken out before they go out of
    // scope and before the form closes.
    h.ui().SetObserver({});
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(h.registrations(), 1);
    // The button comes back after a successful save too, not just after a failure, although the
    // dialog has ended by then.
    EXPECT_TRUE(save->isEnabled());
}

// Lists the forms by value, so a form added to TForm is not covered by the save tests until it is
// named here too.
INSTANTIATE_TEST_SUITE_P(Forms, NewCompanyFormsSave, ::testing::Values(TForm::STD, TForm::ZJ, TForm::SBMM, TForm::SH),
                         formName);

// The protected edits refuse every way of pasting and leave the clipboard as it was.
TEST(NewCompanyFormsPaste, ProtectedEditsRefusePasteAndKeepTheClipboard)
{
    // Names the form, the mode in which the protected edit is visible, and the edit: the id's
    // confirmation for two forms, the password for the other two.
    struct TRow
    {
        TForm form;
        const char* mode;
        const char* edit;
    };
    for (const TRow& row : {TRow{TForm::STD, "rbNet", "edtQRNSRSBH"}, TRow{TForm::ZJ, nullptr, "edtPassWord"},
                            TRow{TForm::SBMM, nullptr, "edtSBMM"}, TRow{TForm::SH, "rbSBMM", "edtQRNSRSBH"}}) {
        // A new host and form for each row, because the edit must be empty at the start for "still
        // empty" to mean that the paste was refused.
        TFormsHost h;
        TShownForm form(row.form);
        // With no fields given this just selects the mode. The Shanghai form needs it: it opens in
        // certificate mode, where edtQRNSRSBH is hidden.
        fill(form.get(), row.mode, {});
        QGuiApplication::clipboard()->setText(QStringLiteral("110105600037341"));
        auto* edit = findByName<TYRNEdit>(form.get(), row.edit);
        // Pasting by keyboard goes to the focused widget, so the edit must have the focus for a
        // refusal to mean anything.
        edit->setFocus();
        testsupport::tryToPaste(edit, QStringLiteral("110105600037341"));
        EXPECT_TRUE(edit->text().isEmpty()) << formClass(row.form) << " " << row.edit;
        // Guards against a refusal that works by emptying or replacing the clipboard, which would
        // lose what the user had copied for use elsewhere.
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("110105600037341")) << formClass(row.form);
    }
}

// Works on one host throughout, because the refusals build on each other: the id that the first
// form registers is what makes the later saves with the same id duplicates.
TEST(NewCompanyFormsRefusal, ARefusedRegistrationShowsTheManagersTextAndKeepsTheFormOpen)
{
    TFormsHost h;
    {
        // The inner scope closes and deletes the first form before the second opens, so the second
        // save starts from a new form on a host that already knows the id.
        TShownForm first(TForm::STD);
        fill(first.get(), "rbNet", validFields(TForm::STD));
        click(first.get(), "btnSave");
        // Fatal, because without this first registration the second would not be a duplicate and
        // the rest would test something else.
        ASSERT_EQ(first->modalResult(), vcl::mrOk);
    }
    h.ui().ClearMessages();
    TShownForm form(TForm::STD);
    fill(form.get(), "rbNet", validFields(TForm::STD));
    click(form.get(), "btnSave");
    EXPECT_EQ(h.messages(),
              QStringList{QStringLiteral("纳税人识别号为%1的企业已经注册，不能重复注册。").arg(wizardtest::Id15)});
    EXPECT_EQ(form->modalResult(), vcl::mrNone);
    // Still one: the refused save added nothing beside the first company.
    EXPECT_EQ(h.storedCompanies(wizardtest::Id15), 1);

    // Zhejiang and the declaration password start over with both edits emptied; a failed check of
    // the declaration password keeps them.
    TShownForm zj(TForm::ZJ);
    // The user exists in the host but the password does not match, so the form's own checks pass
    // and the refusal comes from the host.
    fill(zj.get(), nullptr, {{"edtName", QStringLiteral("zj_user")}, {"edtPassWord", QStringLiteral("wrong")}});
    click(zj.get(), "btnSave");
    // last() instead of a comparison of the list, as the standard form's refusal is still in it.
    EXPECT_EQ(h.messages().last(), QStringLiteral("网税系统用户名或密码错误，企业未注册。"));
    EXPECT_TRUE(findByName<TYRNEdit>(zj.get(), "edtName")->text().isEmpty());
    EXPECT_TRUE(findByName<TYRNEdit>(zj.get(), "edtPassWord")->text().isEmpty());
    EXPECT_EQ(focusedName(zj.get()), QStringLiteral("edtName"));

    TShownForm sbmm(TForm::SBMM);
    // No password is given, so the form's own check stops the save before the host is asked. The
    // id is kept then, and the next fill can add the password alone.
    fill(sbmm.get(), nullptr, {{"edtNSRSBH", wizardtest::Id15}});
    click(sbmm.get(), "btnSave");
    EXPECT_EQ(findByName<TYRNEdit>(sbmm.get(), "edtNSRSBH")->text(), wizardtest::Id15) << "a failed check keeps it";
    fill(sbmm.get(), nullptr, {{"edtSBMM", QStringLiteral("12ab")}});
    click(sbmm.get(), "btnSave");
    // Now the check passes and the host refuses, because Id15 was registered through the standard
    // form above. Only after this kind of refusal are both edits emptied, in contrast to the
    // failed check before.
    EXPECT_TRUE(h.messages().last().contains(wizardtest::Id15)) << h.messages().last().toStdString();
    EXPECT_TRUE(findByName<TYRNEdit>(sbmm.get(), "edtNSRSBH")->text().isEmpty());
    EXPECT_TRUE(findByName<TYRNEdit>(sbmm.get(), "edtSBMM")->text().isEmpty());
    EXPECT_EQ(focusedName(sbmm.get()), QStringLiteral("edtNSRSBH"));
}

// ---- layouts ---------------------------------------------------------------------------------

TEST(TfrmNewCompanySTDLayout, DeclareModesMoveTheDetailsUnderTheSelectedOption)
{
    // The declare mode with the layout expected for it: mode 0 offers both options, 1 the network
    // option alone and 2 the media option alone.
    struct TRow
    {
        int declareMode;
        bool netShown;
        bool mediaShown;
        bool netSelected;
        int height;
        int detailTop;
    };
    // Media only keeps the form's height: the details stay at their tops under the network
    // option's room, and a form 47 pixels shorter would cut their name row off.
    for (const TRow& row : {TRow{0, true, true, true, 325, 67}, TRow{1, true, false, true, 278, 67},
                            TRow{2, false, true, false, 325, 116}}) {
        TFormsHost h;
        // Set before the form is created, so that the form finds the mode when it lays itself out.
        h.sys().SetValue(QStringLiteral("GetDeclareMode"), row.declareMode);
        TShownForm form(TForm::STD);
        QWidget* f = form.get();
        EXPECT_EQ(form->windowTitle(), QStringLiteral("新增企业"));
        EXPECT_EQ(form->lblSysTitle()->text(), QStringLiteral("新增企业"));
        // Mode 1 has no media option and is 325 - 47 = 278 pixels high; the other two keep 325.
        EXPECT_EQ(form->size(), QSize(508, row.height)) << row.declareMode;
        EXPECT_EQ(findByName<QWidget>(f, "pnlNet")->isVisible(), row.netShown) << row.declareMode;
        EXPECT_EQ(findByName<QWidget>(f, "pnlMedia")->isVisible(), row.mediaShown) << row.declareMode;
        EXPECT_EQ(findByName<TYRNRadioButton>(f, "rbNet")->isChecked(), row.netSelected) << row.declareMode;
        // The company name belongs to media mode, so its visibility is the opposite of the network
        // option being selected.
        EXPECT_EQ(findByName<QWidget>(f, "edtKJYWRMC")->isVisible(), !row.netSelected) << row.declareMode;
        EXPECT_EQ(findByName<QWidget>(f, "pnlDetail")->y(), row.detailTop) << row.declareMode;
        // The marker sits 16 pixels above the details and moves with them: 67 gives 51 for the
        // network option and 116 gives 100 for media.
        EXPECT_EQ(findByName<QWidget>(f, "img_XZ")->y(), row.detailTop - 16) << row.declareMode;
        // The selected option's panel is highlighted. The second half of the test checks that the
        // other panel has the grey (240, 240, 240) instead.
        EXPECT_EQ(findByName<TQmrtPanel>(f, row.netSelected ? "pnlNet" : "pnlMedia")->color(), QColor(255, 242, 230));
        EXPECT_EQ(findByName<QWidget>(f, "btnSave")->parentWidget(), form->pnl_bottom());
        testsupport::saveScreenshot(form->grab().toImage(),
                                    QStringLiteral("NewCompanySTDDeclareMode%1").arg(row.declareMode));
    }
    // The rows above check the layout on opening; from here on one open form is switched back and
    // forth, which must move the panels both ways.
    TFormsHost h;
    TShownForm form(TForm::STD);
    QWidget* f = form.get();
    click(f, "rbMedia");
    EXPECT_FALSE(findByName<TYRNRadioButton>(f, "rbNet")->isChecked());
    // With media selected its panel goes up to 55, directly above the marker at 100 and the
    // details at 116. Back in network mode it goes down to 183, below the details that then belong
    // to the network option.
    EXPECT_EQ(findByName<QWidget>(f, "pnlMedia")->y(), 55);
    EXPECT_EQ(findByName<QWidget>(f, "img_XZ")->y(), 100);
    EXPECT_EQ(findByName<QWidget>(f, "pnlDetail")->y(), 116);
    EXPECT_TRUE(findByName<QWidget>(f, "lblLineKJYWRMC")->isVisible());
    EXPECT_EQ(findByName<TQmrtPanel>(f, "pnlNet")->color(), QColor(240, 240, 240));
    // Going back matters as much as going there: the media button must be unchecked, its panel
    // moved down and the name's line hidden again.
    click(f, "rbNet");
    EXPECT_FALSE(findByName<TYRNRadioButton>(f, "rbMedia")->isChecked());
    EXPECT_EQ(findByName<QWidget>(f, "pnlMedia")->y(), 183);
    EXPECT_FALSE(findByName<QWidget>(f, "lblLineKJYWRMC")->isVisible());
}

TEST(NewCompanyFormsLayout, SizesAndBalloonHintsWhileShown)
{
    struct TRow
    {
        TForm form;
        QSize size;
    };
    // Sizes as the forms open with the default settings; 508 by 325 is the standard form offering
    // both options.
    for (const TRow& row : {TRow{TForm::STD, {508, 325}}, TRow{TForm::ZJ, {508, 260}}, TRow{TForm::SBMM, {508, 260}},
                            TRow{TForm::SH, {521, 419}}}) {
        TFormsHost h;
        {
            TShownForm form(row.form);
            EXPECT_EQ(form->size(), row.size) << formClass(row.form);
            EXPECT_EQ(form->lblSysTitle()->text(), QStringLiteral("新增企业"));
            // Showing a form switches the balloon hints on for the whole application, so whichever
            // form did it must also switch them off.
            EXPECT_TRUE(TCustomHint::BalloonHintsOn()) << formClass(row.form);
            testsupport::saveScreenshot(form->grab().toImage(), QLatin1String(formClass(row.form)));
            // Closed with its own button, and the hints are checked while the form object still
            // exists: it is closing that switches them off, not deleting.
            click(form.get(), "btnCloseSBMS");
            EXPECT_FALSE(TCustomHint::BalloonHintsOn()) << formClass(row.form);
        }
        // Checked after the form is gone, so it covers closing as well as destruction: leaving the
        // dialog registers nothing.
        EXPECT_EQ(h.registrations(), 0);
    }
}

// ---- the Shanghai form -----------------------------------------------------------------------

TEST(TfrmNewCompanySHModes, EachModeOrdersThePanelsAndShowsItsFields)
{
    struct TRow
    {
        // Describes one mode: the button to click, the panels from top to bottom, the fields it
        // shows and hides, and whether the id can be typed.
        const char* mode;
        QStringList order; // top to bottom
        QStringList shown;
        QStringList hidden;
        bool idReadOnly;
    };
    // The fields whose visibility depends on the mode. The hidden lists are derived from it, so a
    // field added to the form must be added here to be checked in the modes that do not show it.
    const QStringList all{QStringLiteral("edtDZBSZHH"), QStringLiteral("lblHint"), QStringLiteral("edtPrivateKey"),
                          QStringLiteral("edtQRNSRSBH"), QStringLiteral("edtKJYWRMC")};
    // Gives the fields a mode must hide as those of "all" that it does not show, so the shown and
    // hidden lists cannot contradict each other.
    const auto without = [&](const QStringList& shown) {
        QStringList rest = all;
        for (const QString& s : shown)
            rest.removeAll(s);
        return rest;
    };
    const QStringList cert{QStringLiteral("edtDZBSZHH"), QStringLiteral("lblHint"), QStringLiteral("edtPrivateKey")};
    const QStringList sbmm{QStringLiteral("edtQRNSRSBH")};
    const QStringList media{QStringLiteral("edtQRNSRSBH"), QStringLiteral("edtKJYWRMC")};
    // The marker and the details follow the selected option's panel, and the options after it move
    // below the details. The id is read-only in certificate mode alone, where it is taken from the
    // account.
    const QList<TRow> rows{
        {"rbNet", {"pnlNet", "imgActive", "pnlDetail", "pnlSBMM", "pnlMedia"}, cert, without(cert), true},
        {"rbSBMM", {"pnlNet", "pnlSBMM", "imgActive", "pnlDetail", "pnlMedia"}, sbmm, without(sbmm), false},
        {"rbMedia", {"pnlNet", "pnlSBMM", "pnlMedia", "imgActive", "pnlDetail"}, media, without(media), false},
    };
    // One form goes through the modes in turn, so a row also checks that the previous mode's
    // fields and positions were cleared away.
    TFormsHost h;
    TShownForm form(TForm::SH);
    QWidget* f = form.get();
    EXPECT_TRUE(findByName<TYRNRadioButton>(f, "rbNet")->isChecked()) << "certificate mode on show";
    for (const TRow& row : rows) {
        click(f, row.mode);
        for (const char* radio : {"rbNet", "rbSBMM", "rbMedia"})
            EXPECT_EQ(findByName<TYRNRadioButton>(f, radio)->isChecked(), qstrcmp(radio, row.mode) == 0) << row.mode;
        // Starts at 1 because each panel is compared with the one above it. The marker and the
        // details join without a gap, while an option's panel keeps 12 pixels: in certificate mode
        // pnlSBMM begins 12 below the end of pnlDetail. y() is relative to the parent, so the
        // comparison needs the panels to share one.
        for (qsizetype i = 1; i < row.order.size(); ++i) {
            QWidget* above = findByName<QWidget>(f, row.order[i - 1].toLatin1().constData());
            QWidget* below = findByName<QWidget>(f, row.order[i].toLatin1().constData());
            const bool flush = row.order[i] == u"imgActive" || row.order[i] == u"pnlDetail";
            EXPECT_EQ(below->y(), above->y() + above->height() + (flush ? 0 : 12))
                << row.mode << ": " << row.order[i].toStdString();
        }
        for (const QString& name : row.shown)
            EXPECT_TRUE(findByName<QWidget>(f, name.toLatin1().constData())->isVisible())
                << row.mode << name.toStdString();
        for (const QString& name : row.hidden)
            EXPECT_FALSE(findByName<QWidget>(f, name.toLatin1().constData())->isVisible())
                << row.mode << name.toStdString();
        // In certificate mode no account has been typed yet, so the id is empty and disabled as
        // well as read-only. The other modes need it open for typing.
        auto* id = findByName<TYRNEdit>(f, "edtNSRSBH");
        EXPECT_EQ(id->isReadOnly(), row.idReadOnly) << row.mode;
        EXPECT_EQ(id->isEnabled(), !row.idReadOnly) << row.mode << ": disabled while empty in certificate mode";
        const char* panel = qstrcmp(row.mode, "rbNet") == 0 ? "pnlNet"
            : qstrcmp(row.mode, "rbSBMM") == 0              ? "pnlSBMM"
                                                            : "pnlMedia";
        EXPECT_EQ(findByName<TQmrtPanel>(f, panel)->color(), QColor(255, 242, 230)) << row.mode;
        testsupport::saveScreenshot(form->grab().toImage(), QStringLiteral("NewCompanySH_") + QLatin1String(row.mode));
    }
    click(f, "rbNet");
    enter(f, "edtDZBSZHH", QStringLiteral("310101000000000-1"));
    // The id follows the account while it is typed, before any save: the part in front of the
    // dash, so the "-1" is dropped.
    EXPECT_EQ(findByName<TYRNEdit>(f, "edtNSRSBH")->text(), QStringLiteral("310101000000000"));
}

TEST(TfrmNewCompanySHCertificate, AProjectNumberIsRefusedBeforeTheCertificateIsAsked)
{
    // Both halves use one form: after the refusal the same form is filled again with a longer id
    // that also ends in W.
    TFormsHost h;
    TShownForm form(TForm::SH);
    fill(form.get(), nullptr,
         {{"edtDZBSZHH", QStringLiteral("31010100000000W")}, {"edtPrivateKey", QStringLiteral("12345678")}});
    click(form.get(), "btnSave");
    EXPECT_EQ(h.messages(), QStringList{QStringLiteral("外建企业请输入14位项目编号即可，请重新输入。")});
    // The project number is refused by the form itself, so the certificate manager must not have
    // been asked, although a valid PIN was typed.
    EXPECT_TRUE(h.certificates().Calls().filter(QStringLiteral("VerifyCompany")).isEmpty());
    EXPECT_EQ(h.registrations(), 0);

    // Only 15 characters ending in W are a project number: for 20 the certificate is asked.
    fill(form.get(), nullptr,
         {{"edtDZBSZHH", QStringLiteral("3101010000000000000W")}, {"edtPrivateKey", QStringLiteral("12345678")}});
    // This id has 19 digits and a W, 20 characters in all, so it passes the form's check. The test
    // looks at the question to the certificate manager and leaves the answer open.
    click(form.get(), "btnSave");
    // Exactly one, as the first save left no such call in the record.
    EXPECT_EQ(h.certificates().Calls().filter(QStringLiteral("VerifyCompany")).size(), 1);
}

TEST(TfrmNewCompanySHCertificate, ARefusedCertificateRegistersNothing)
{
    TFormsHost h;
    TShownForm form(TForm::SH);
    fill(form.get(), nullptr,
         {{"edtDZBSZHH", QStringLiteral("310101000000000-1")}, {"edtPrivateKey", QStringLiteral("87654321")}});
    click(form.get(), "btnSave");
    // Fatal, because first() on an empty list is not allowed.
    ASSERT_EQ(h.messages().size(), 1);
    EXPECT_EQ(h.messages().first(), h.certificates().GetLastError()->GetMessage()) << "the certificate manager's text";
    // Shows that the refusal came from the certificate manager and not from a check of the form.
    EXPECT_EQ(h.certificates().Calls().filter(QStringLiteral("VerifyCompany")).size(), 1);
    EXPECT_EQ(h.registrations(), 0);
    EXPECT_TRUE(findByName<TYRNEdit>(form.get(), "edtPrivateKey")->text().isEmpty()) << "the password is not kept";
    EXPECT_EQ(form->modalResult(), vcl::mrNone);

    // A forced refusal of the key, whatever the password.
    h.ui().ClearMessages();
    // The PIN typed next is the right one, so the refusal can come from the forced error alone.
    h.certificates().SetErrorCode(TSHCAManager::NoCertificate, QStringLiteral("未检测到CA数字证书。"));
    // Only the password is entered again: it was emptied after the first refusal, while the
    // account has stayed in its field.
    fill(form.get(), nullptr, {{"edtPrivateKey", QStringLiteral("12345678")}});
    click(form.get(), "btnSave");
    EXPECT_EQ(h.messages(), QStringList{QStringLiteral("未检测到CA数字证书。")});
    EXPECT_EQ(h.registrations(), 0);
}

TEST(TfrmNewCompanySHCryptType, TheCompanyInUseIsPutBackWhenStoringTheCryptTypeRaises)
{
    TFormsHost h;
    TShownForm form(TForm::SH);
    fill(form.get(), "rbSBMM",
         {{"edtNSRSBH", QStringLiteral("310101000000000")}, {"edtQRNSRSBH", QStringLiteral("310101000000000")}});
    // Armed for the next storing of a crypt type, which takes place after the company has been
    // registered.
    h.platform().RaiseOnNextSetCryptType();
    click(form.get(), "btnSave");
    // The order shows how the save goes on: the failure to store the type is reported first, then
    // the success, then the officer manager's notice. A crypt type that could not be stored does
    // not take the registration back.
    EXPECT_EQ(h.messages(),
              (QStringList{QStringLiteral("加密方式服务无响应"), QStringLiteral("保存成功。"), officerNotice}))
        << "the company is registered all the same";
    EXPECT_TRUE(h.logged(QStringLiteral("[Tfrm_NewCompany_SH.StoreCryptType]加密方式服务无响应")));
    EXPECT_EQ(form->modalResult(), vcl::mrOk);
    EXPECT_EQ(h.storedCompanies(QStringLiteral("310101000000000")), 1);
    // The company object, its id and taxpayer id and the environment's key are all compared with
    // the earlier company, since an exception halfway could leave one of them on the new company.
    ASSERT_TRUE(GetCurrentCompany());
    EXPECT_EQ(GetCurrentCompany()->GetId(), h.earlier->GetId());
    EXPECT_EQ(GetCurrentCompany()->GetNsrsbh(), earlierNsrsbh);
    EXPECT_EQ(h.access->AppEnvironment()->GetCurrentCompanyKey(), earlierNsrsbh);
    // The exception left no crypt type behind for the new company, where an undisturbed save in
    // this mode stores "0006".
    EXPECT_EQ(h.platform().CryptType(QStringLiteral("310101000000000")), QString());
}

} // namespace
