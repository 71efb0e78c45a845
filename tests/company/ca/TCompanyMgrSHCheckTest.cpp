// The Shanghai certificate check over the substitute host's virtual key, with the module's real
// dialogs answered by keys and clicks.
#include "tests/company/ca/CADialogDriver.h"
#include "tests/company/core/CoreTestHost.h"

#include "company/core/TCompanyMgr_SH.h"
#include "company/startup/TModuleForms.h"

#include "host/services/config/TUserConfig.h"
#include "host/services/store/TSHCAManager.h"
#include "platform/TClock.h"

#include <gtest/gtest.h>

#include <ostream>

using catest::TDialogDriver;
using coretest::CoreHost;
using coretest::texts;

namespace {

const QString pin = QStringLiteral("Ca-Pin#4821");
const QString wrongPin = QStringLiteral("Ca-Pin#0000");
const QString lockedText = QStringLiteral("密码输入错误次数超限，当前CA已锁定，请至上海CA中心办理解锁业务。");
const QString prompt = QStringLiteral("Tfrm_PrivateKeyInput 请输入CA密码 []");

// A Shanghai installation with the certificate check on, a company registered with its key, that
// key in the slot with its PIN, the module's own dialogs and a clock that moves only when told.
struct SHHost
{
    SHHost()
    {
        SetCompanyDialogs(nullptr);
        h.setRegion(QStringLiteral("31"));
        h.setSys("IsCACheckEnabled", true);
        company = h.addCompany(QStringLiteral("310101000000000"), QStringLiteral("上海甲公司"));
        company->SetAccount(QStringLiteral("310101000000000-1"));
        h.access->SetCurrentCompany(company);
        key()->SetCertificate(true, QString(), QStringLiteral("310101000000000-1"));
        EXPECT_TRUE(key()->SetPin(pin)) << key()->lastError().toStdString();
        manager = dynamic_cast<TCompanyMgr_SH*>(CompanyManager());
        EXPECT_NE(manager, nullptr);
        key()->ClearCalls();
    }
    std::shared_ptr<TSHCAManager> key() const { return THostServices::instance().SHCAManager(); }
    QString caCheckTime() const
    {
        return h.access->UserConfig()->ReadString(QStringLiteral("XNCJ"), QStringLiteral("caCheckTime"),
                                                  QStringLiteral("-"));
    }
    QString remembered() const
    {
        return h.access->UserConfig()->ReadString(
            QStringLiteral("SysConfig"), QStringLiteral("SHCARember%1").arg(company->GetId()), QStringLiteral("-"));
    }
    bool pinLogged() const
    {
        for (const QString& line : h.host.logLines()) {
            if (line.contains(pin) || line.contains(wrongPin))
                return true;
        }
        return false;
    }

    platform::TManualClock clock;
    platform::TClockOverride clockGuard{&clock};
    CoreHost h;
    std::shared_ptr<TKjywrInfo> company;
    TCompanyMgr_SH* manager = nullptr;
};

// Moves the clock while the prompt is open: the check's time counts the user's typing.
TDialogDriver::TAction typeSlowly(platform::TManualClock& clock, qint64 ms, const QString& text)
{
    return [&clock, ms, text](QWidget* dialog) {
        clock.Advance(ms);
        TDialogDriver::typeAndOk(text)(dialog);
    };
}

enum class TKeyState
{
    Ready,
    Absent,
    NoDriver,
    NoPin,
    FourWrongTries,
    Forced,
};

struct CodeCase
{
    const char* name;
    TKeyState state;
    qint32 forcedCode;
    QString typed;
    bool allowRetry;
    QStringList dialogs;
    QStringList messages;
    bool result;
};

void PrintTo(const CodeCase& c, std::ostream* os)
{
    *os << c.name;
}

class SHCACheckCodes : public ::testing::TestWithParam<CodeCase>
{
};

} // namespace

TEST_P(SHCACheckCodes, OneDialogOrMessagePerAnswer)
{
    const CodeCase& c = GetParam();
    SHHost s;
    switch (c.state) {
    case TKeyState::Ready:
        break;
    case TKeyState::Absent:
        s.key()->SetCertificate(false);
        break;
    case TKeyState::NoDriver:
        s.key()->SetDriverInstalled(false);
        break;
    case TKeyState::NoPin:
        ASSERT_TRUE(s.key()->SetPin(QString()));
        break;
    case TKeyState::FourWrongTries:
        for (int i = 0; i < TSHCAManager::MaxWrongPins - 1; ++i)
            s.key()->VerifyPin(wrongPin);
        break;
    case TKeyState::Forced:
        s.key()->SetErrorCode(c.forcedCode);
        break;
    }
    // The user types the PIN, confirms every advice, and leaves a second prompt with Cancel.
    TDialogDriver driver({typeSlowly(s.clock, 700, c.typed), TDialogDriver::confirm(), TDialogDriver::cancel()});
    EXPECT_EQ(s.manager->DoCACheck(c.allowRetry), c.result);
    EXPECT_EQ(texts(driver.seen), texts(c.dialogs));
    EXPECT_EQ(texts(s.h.messages()), texts(c.messages));
    EXPECT_EQ(s.caCheckTime().toStdString(), c.result ? "700" : "-") << "written on success only";
    EXPECT_EQ(s.manager->GetCACheckTime(), c.result ? 700 : 0);
    EXPECT_EQ(tessalib::CurrentSplash(), nullptr) << "the splash is closed";
    EXPECT_FALSE(driver.splashWithDialog) << "no dialog under the splash";
    EXPECT_FALSE(s.pinLogged());
    EXPECT_EQ(s.key()->Calls().contains(QStringLiteral("Reset")), c.result) << "Reset after success only";
}

const CodeCase codeCases[] = {
    {"RightPinPasses", TKeyState::Ready, 0, pin, true, {prompt}, {}, true},
    {"NoCertificateIsKind0",
     TKeyState::Absent,
     0,
     pin,
     true,
     {prompt, QStringLiteral("Tfrm_CANumberErr 0")},
     {},
     false},
    {"NoPinSetIsKind0", TKeyState::NoPin, 0, pin, true, {prompt, QStringLiteral("Tfrm_CANumberErr 0")}, {}, false},
    {"WrongCompanyIsKind0",
     TKeyState::Forced,
     TCompanyMgr_SH::CodeWrongCompany,
     pin,
     true,
     {prompt, QStringLiteral("Tfrm_CANumberErr 0")},
     {},
     false},
    {"WrongPinIsKind1ThenAsksAgain",
     TKeyState::Ready,
     0,
     wrongPin,
     true,
     {prompt, QStringLiteral("Tfrm_CANumberErr 1"), prompt},
     {},
     false},
    {"WrongPinWithoutRetryIsKind1Only",
     TKeyState::Ready,
     0,
     wrongPin,
     false,
     {prompt, QStringLiteral("Tfrm_CANumberErr 1")},
     {},
     false},
    {"OtherWrongPinCodeIsKind1",
     TKeyState::Forced,
     TCompanyMgr_SH::CodeWrongPinToo,
     pin,
     false,
     {prompt, QStringLiteral("Tfrm_CANumberErr 1")},
     {},
     false},
    {"NoDriverShowsTheDriverNotice",
     TKeyState::NoDriver,
     0,
     pin,
     true,
     {prompt, QStringLiteral("Tfrm_NoDriver")},
     {},
     false},
    {"TheLastWrongTryLocks", TKeyState::FourWrongTries, 0, wrongPin, true, {prompt}, {lockedText}, false},
    {"AnyOtherCodeIsKind2",
     TKeyState::Forced,
     0x12345,
     pin,
     true,
     {prompt, QStringLiteral("Tfrm_CANumberErr 2")},
     {},
     false},
};
INSTANTIATE_TEST_SUITE_P(TCompanyMgrSH, SHCACheckCodes, ::testing::ValuesIn(codeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TCompanyMgrSH, ARightPinAfterAWrongOnePassesAndStartsTheCountAgain)
{
    SHHost s;
    TDialogDriver driver({TDialogDriver::typeAndOk(wrongPin), TDialogDriver::confirm(), typeSlowly(s.clock, 300, pin)});
    EXPECT_TRUE(s.manager->DoCACheck(true));
    EXPECT_EQ(texts(driver.seen), texts({prompt, QStringLiteral("Tfrm_CANumberErr 1"), prompt}));
    EXPECT_EQ(s.key()->WrongPinCount(), 0);
    EXPECT_EQ(s.caCheckTime().toStdString(), "300");
}

TEST(TCompanyMgrSH, CancelFailsWithoutAskingTheKey)
{
    SHHost s;
    TDialogDriver driver({TDialogDriver::cancel()});
    EXPECT_FALSE(s.manager->DoCACheck(true));
    EXPECT_EQ(texts(driver.seen), texts({prompt}));
    EXPECT_TRUE(s.key()->Calls().filter(QStringLiteral("VerifyPin")).isEmpty());
    EXPECT_EQ(s.remembered().toStdString(), "-") << "nothing confirmed, nothing written";
    EXPECT_EQ(s.caCheckTime().toStdString(), "-");
}

TEST(TCompanyMgrSH, TheHostsPinNeedsNoPromptUntilItIsWrong)
{
    SHHost s;
    s.h.kprx()->CheckHandler()->SetPin(pin);
    {
        TDialogDriver driver({});
        EXPECT_TRUE(s.manager->DoCACheck(true));
        EXPECT_TRUE(driver.seen.isEmpty()) << texts(driver.seen);
    }
    // A wrong PIN from the host: the advice, then the prompt all the same.
    s.h.kprx()->CheckHandler()->SetPin(wrongPin);
    TDialogDriver driver({TDialogDriver::confirm(), TDialogDriver::typeAndOk(pin)});
    EXPECT_TRUE(s.manager->DoCACheck(true));
    EXPECT_EQ(texts(driver.seen), texts({QStringLiteral("Tfrm_CANumberErr 1"), prompt}));
    s.h.kprx()->CheckHandler()->SetPin(QString());
}

TEST(TCompanyMgrSH, TheRememberedPinIsOfferedUnderConfirmPassword)
{
    SHHost s;
    // The first check with the box ticked (its default) remembers the PIN.
    {
        TDialogDriver driver({TDialogDriver::typeAndOk(pin)});
        ASSERT_TRUE(s.manager->DoCACheck(true));
        EXPECT_EQ(s.remembered().toStdString(), "1");
    }
    // The next one offers it, sealed at rest, and the user only confirms.
    TDialogDriver driver({TDialogDriver::okAsShown()});
    EXPECT_TRUE(s.manager->DoCACheck(true));
    EXPECT_EQ(texts(driver.seen), texts({QStringLiteral("Tfrm_PrivateKeyInput 确认密码 [%1]").arg(pin)}));
    EXPECT_FALSE(s.pinLogged());
}

TEST(TCompanyMgrSH, EachSuccessfulCheckWritesItsOwnTime)
{
    SHHost s;
    for (const qint64 ms : {1200, 50}) {
        TDialogDriver driver({typeSlowly(s.clock, ms, pin)});
        ASSERT_TRUE(s.manager->DoCACheck(true));
        EXPECT_EQ(s.caCheckTime().toStdString(), std::to_string(ms));
    }
    // A failed check after them leaves the last success written and the manager's time at 0.
    TDialogDriver driver({typeSlowly(s.clock, 999, wrongPin), TDialogDriver::confirm(), TDialogDriver::cancel()});
    EXPECT_FALSE(s.manager->DoCACheck(true));
    EXPECT_EQ(s.caCheckTime().toStdString(), "50");
    EXPECT_EQ(s.manager->GetCACheckTime(), 0);
}

TEST(TCompanyMgrSH, AFailedIdentityCheckStopsTheEntryAfterAPassedCertificateCheck)
{
    SHHost s;
    s.h.kprx()->SetIdentityResult(-1, QStringLiteral("身份信息不符。"));
    TDialogDriver driver({TDialogDriver::typeAndOk(pin)});
    EXPECT_FALSE(s.manager->CanEnterCompany(s.company, 0, false));
    EXPECT_EQ(texts(driver.seen), texts({prompt}));
    EXPECT_TRUE(s.key()->Calls().contains(QStringLiteral("SetIdentityChecked 0")));
    EXPECT_EQ(tessalib::CurrentSplash(), nullptr);
}

// The time is the boot clock's: a wall clock set back an hour while the prompt is open, or forward
// a day, leaves the 400 ms the check took.
TEST(TCompanyMgrSH, TheCheckTimeIsMeasuredOnTheBootClockWhateverTheWallClockDoes)
{
    SHHost s;
    for (const qint64 shift : {-3600 * 1000LL, 24 * 3600 * 1000LL}) {
        TDialogDriver driver({[&](QWidget* dialog) {
            s.clock.Advance(400);
            s.clock.ShiftWallClock(shift);
            TDialogDriver::typeAndOk(pin)(dialog);
        }});
        ASSERT_TRUE(s.manager->DoCACheck(true));
        EXPECT_EQ(s.caCheckTime().toStdString(), "400") << "wall clock moved by " << shift << " ms";
        EXPECT_EQ(s.manager->GetCACheckTime(), 400);
    }
}

namespace {

struct RememberCase
{
    const char* name;
    bool tickFirst; // the remember box of the host's prompt, which offers it unticked
    bool untickRetry; // the retry prompt's box, ticked by default
    const char* remembered;
    bool pinSaved;
};

void PrintTo(const RememberCase& c, std::ostream* os)
{
    *os << c.name;
}

class SHCARememberOnRetry : public ::testing::TestWithParam<RememberCase>
{
};

} // namespace

// The host's own flow, before any company is entered: its prompt (the module's view) gets a wrong
// PIN, the advice is confirmed, the module's retry prompt gets the right one. The choice made last
// is filed under the company being checked, and the key keeps the PIN exactly when it is "1".
TEST_P(SHCARememberOnRetry, TheLastChoiceIsFiledUnderTheCheckedCompany)
{
    const RememberCase& c = GetParam();
    SHHost s;
    s.h.setSys("IsMultiCompanyManage", false);
    s.h.storeOfficer();
    // The flow lists the stored records.
    ASSERT_EQ(s.company->Save(QStringLiteral("SAVETYPE=UPDATE;")), 0);
    s.h.access->SetCurrentCompany(nullptr);
    TModuleForms forms;
    forms.RegisterViews(*s.h.companies(), s.key().get());
    QString retryAccount = QStringLiteral("-");
    const auto tick = [](QWidget* w, bool on) {
        auto* box = testsupport::findByName<TYRNCheckBox>(w, "ckPSD");
        if (box->isChecked() != on)
            QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(4, box->height() / 2));
    };
    TDialogDriver driver({[&](QWidget* w) {
                              tick(w, c.tickFirst);
                              TDialogDriver::typeAndOk(wrongPin)(w);
                          },
                          TDialogDriver::confirm(),
                          [&](QWidget* w) {
                              retryAccount = testsupport::findByName<TYRNEdit>(w, "edtKJYWRBM")->text();
                              tick(w, !c.untickRetry);
                              TDialogDriver::typeAndOk(pin)(w);
                          }});
    EXPECT_TRUE(s.h.companies()->Execute(nullptr)) << s.h.companies()->GetLastError()->GetMessage().toStdString();
    EXPECT_EQ(
        texts(driver.seen),
        texts({QStringLiteral("Tfrm_PrivateKeyInput 请输入CA密码 []"), QStringLiteral("Tfrm_CANumberErr 1"), prompt}));
    EXPECT_EQ(retryAccount.toStdString(), "310101000000000-1") << "the retry shows the checked company's account";
    EXPECT_EQ(s.remembered().toStdString(), c.remembered);
    EXPECT_EQ(s.key()->GetSavedPassword() == pin, c.pinSaved);
    EXPECT_FALSE(s.pinLogged());
    forms.HandBack();
}

const RememberCase rememberCases[] = {
    {"TickedOnTheRetry", false, false, "1", true},
    {"UntickedOnTheRetry", true, true, "0", false},
};
INSTANTIATE_TEST_SUITE_P(TCompanyMgrSH, SHCARememberOnRetry, ::testing::ValuesIn(rememberCases),
                         [](const auto& info) { return std::string(info.param.name); });
