// The tax-info, officer, password and backup steps on the substitute host.
#include "company/wizard/RegStepChecks.h"
#include "company/wizard/TframeDBBackup.h"
#include "company/wizard/TframePWDSet.h"
#include "company/wizard/TframeTaxInfo.h"
#include "company/wizard/TframeTaxorCollect.h"

#include "host/services/store/TDeclareInfoService.h"
#include "host/services/store/TKjywrInfo.h"
#include "shell/intf/TessalibIntf.h"
#include "tests/common/TestSupport.h"
#include "tests/company/wizard/WizardTestHost.h"

#include "ui/controls/TYRNCheckBox.h"
#include "ui/controls/TYRNComboBox.h"
#include "ui/controls/TYRNEdit.h"
#include "ui/controls/TYRNSpeedButton.h"

#include <QDir>
#include <QLabel>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

using testsupport::findByName;
using wizardtest::enter;
using wizardtest::focusedName;
using wizardtest::TStepWindow;
using wizardtest::WizardHost;

namespace {

QString label(QWidget* root, const char* name)
{
    auto* l = findByName<QLabel>(root, name);
    return l ? l->text() : QStringLiteral("<none>");
}

// A company registered and entered, as the first step leaves it.
std::shared_ptr<IKjywrInfo> enteredCompany(WizardHost& h)
{
    QString message;
    auto company = h.companies().Register(wizardtest::Id15, QStringLiteral("测试单位"), QString(), 1, message);
    EXPECT_TRUE(company) << message.toStdString();
    if (company)
        company->InitContext();
    return company;
}

} // namespace

TEST(TframeTaxInfo, ShowsTheRegionsTaxDataAndTheValidity)
{
    struct TRow
    {
        const char* period;
        bool showCap;
        const char* from;
        const char* to;
    };
    for (const TRow& row :
         {TRow{"202405", true, "2023-07-01", "2024-06-30"}, TRow{"202409", false, "2024-07-01", ""}}) {
        WizardHost h;
        h.platform().SetValue(QStringLiteral("RegionCode"), QStringLiteral("33"));
        h.sys().SetValue(QStringLiteral("ShowHousingFundCap"), row.showCap);
        TDeclareInfoService::SetCurrentPeriod(QString::fromLatin1(row.period));
        TStepWindow window;
        auto* frame = window.place<TframeTaxInfo>();
        TDeclareInfoService::SetCurrentPeriod(QString());
        EXPECT_EQ(label(frame, "lblSZD"), QStringLiteral("浙江省"));
        EXPECT_EQ(label(frame, "lblNPJGZ"), QStringLiteral("126000.00"));
        EXPECT_EQ(label(frame, "lblYPJGZ"), QStringLiteral("10500.00"));
        EXPECT_EQ(label(frame, "lblYXQQ"), QLatin1String(row.from)) << row.period;
        EXPECT_EQ(label(frame, "lblYXQZ"), QLatin1String(row.to)) << row.period << ": an open end shows nothing";
        EXPECT_EQ(findByName<QLabel>(frame, "lblYGJJJCSX")->isVisible(), row.showCap);
        EXPECT_EQ(findByName<QLabel>(frame, "lbl15")->isVisible(), row.showCap);
        EXPECT_EQ(label(frame, "lblYGJJJCSX"), row.showCap ? QStringLiteral("3780.00") : QString());
        EXPECT_FALSE(findByName<QWidget>(frame, "pnlFBMSB")->isVisible());
        testsupport::saveScreenshot(window.grab().toImage(), QStringLiteral("TframeTaxInfo"));
        EXPECT_TRUE(frame->SaveInfo());
        EXPECT_TRUE(h.messages().isEmpty());
    }
}

namespace {

struct TOfficerRow
{
    const char* label;
    const char16_t* name;
    const char* mobile;
    bool knownToPlatform;
    TPlatformManager::TBsyUserFailure failure;
    bool saved;
    const char16_t* message; // null: none
    const char* focus;
};

void PrintTo(const TOfficerRow& row, std::ostream* os)
{
    *os << row.label;
}

class TframeTaxorCollectSave : public ::testing::TestWithParam<TOfficerRow>
{
};

} // namespace

TEST_P(TframeTaxorCollectSave, ChecksStoresAndRegistersTheOfficer)
{
    const TOfficerRow& row = GetParam();
    WizardHost h;
    const auto company = enteredCompany(h);
    ASSERT_TRUE(company);
    const QString companyId = QString::number(company->GetId());
    if (row.knownToPlatform) {
        QString userId;
        QString options = QStringLiteral("SyncType=2");
        ASSERT_EQ(h.platform().AddBsyUser(QStringLiteral("13900139000"), 0, QStringLiteral("李四"),
                                          QStringLiteral("admin"), QString(), companyId, userId, options),
                  0);
    }
    TStepWindow window;
    auto* frame = window.place<TframeTaxorCollect>();
    EXPECT_EQ(findByName<TYRNComboBox>(frame, "cbb_GW")->currentText(), TCZYManager::Positions().first());
    enter(frame, "edt_XM", QString::fromUtf16(row.name));
    enter(frame, "edt_SJ", QString::fromLatin1(row.mobile));
    enter(frame, "edt_LXDZ", QStringLiteral("北京市海淀区"));
    h.platform().FailNextBsyUserCall(row.failure);
    testsupport::saveScreenshot(window.grab().toImage(), QStringLiteral("TframeTaxorCollect"));

    EXPECT_EQ(frame->SaveInfo(), row.saved);
    if (row.message) {
        EXPECT_EQ(h.messages(), QStringList{QString::fromUtf16(row.message)});
    } else {
        EXPECT_TRUE(h.messages().isEmpty()) << h.messages().join(QLatin1Char('|')).toStdString();
    }
    if (row.focus) {
        EXPECT_EQ(focusedName(&window), QLatin1String(row.focus));
    }
    const QList<TBsyUser> officers = h.platform().Officers();
    if (row.saved) {
        ASSERT_EQ(officers.size(), 1);
        EXPECT_EQ(officers.first().companyId, companyId);
        EXPECT_EQ(officers.first().mobile, QString::fromLatin1(row.mobile).trimmed());
        EXPECT_EQ(officers.first().options,
                  row.knownToPlatform ? QStringLiteral("SyncType=2;VerifyMobile=2") : QStringLiteral("SyncType=2"));
        EXPECT_EQ(h.czy().Stored().name, QString::fromUtf16(row.name).trimmed());
    } else if (!row.knownToPlatform) {
        EXPECT_TRUE(officers.isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, TframeTaxorCollectSave,
    ::testing::Values(TOfficerRow{"NoName", u"", "13800138000", false, TPlatformManager::TBsyUserFailure::None, false,
                                  u"请输入姓名。", "edt_XM"},
                      TOfficerRow{"ShortMobile", u"张三", "1380013800", false, TPlatformManager::TBsyUserFailure::None,
                                  false, u"请填写办税人员正确的11位手机号码（只能填写数字）。", "edt_SJ"},
                      TOfficerRow{"Added", u" 张三 ", "13800138000", false, TPlatformManager::TBsyUserFailure::None,
                                  true, nullptr, nullptr},
                      TOfficerRow{"AdditionRefused", u"张三", "13800138000", false,
                                  TPlatformManager::TBsyUserFailure::Refuse, false, u"新增办税员信息失败。", nullptr},
                      TOfficerRow{"AdditionRaises", u"张三", "13800138000", false,
                                  TPlatformManager::TBsyUserFailure::Raise, false, u"新增办税员信息失败。", nullptr},
                      TOfficerRow{"Updated", u"张三", "13700137000", true, TPlatformManager::TBsyUserFailure::None,
                                  true, nullptr, nullptr},
                      TOfficerRow{"UpdateRefused", u"张三", "13700137000", true,
                                  TPlatformManager::TBsyUserFailure::Refuse, false,
                                  u"更新办税员信息失败：办税员平台服务暂不可用。", nullptr}),
    [](const auto& info) { return std::string(info.param.label); });

// Blank fields count as empty; the mobile edit takes no blanks at all.
INSTANTIATE_TEST_SUITE_P(
    Edges, TframeTaxorCollectSave,
    ::testing::Values(TOfficerRow{"BlankName", u"   ", "13800138000", false, TPlatformManager::TBsyUserFailure::None,
                                  false, u"请输入姓名。", "edt_XM"},
                      TOfficerRow{"BlankMobile", u"张三", "   ", false, TPlatformManager::TBsyUserFailure::None, false,
                                  u"请输入手机号码。", "edt_SJ"},
                      TOfficerRow{"ElevenDigitsThatAreNoMobile", u"张三", "23800138000", false,
                                  TPlatformManager::TBsyUserFailure::None, false,
                                  u"请填写办税人员正确的11位手机号码（只能填写数字）。", "edt_SJ"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(TframeTaxorCollect, MobileTakesDigitsOnlyPhoneAlsoDashes)
{
    WizardHost h;
    TStepWindow window;
    auto* frame = window.place<TframeTaxorCollect>();
    auto* mobile = findByName<TYRNEdit>(frame, "edt_SJ");
    auto* phone = findByName<TYRNEdit>(frame, "edt_GDDH");
    mobile->setFocus();
    QTest::keyClicks(mobile, "138a-00138000");
    EXPECT_EQ(mobile->text(), QStringLiteral("13800138000"));
    phone->setFocus();
    QTest::keyClicks(phone, "010-x8888");
    EXPECT_EQ(phone->text(), QStringLiteral("010-8888"));
}

// The darkest pixel of the edit's text area: the ink of what it shows.
int darkestInk(QWidget* edit)
{
    const QImage image = testsupport::renderWidget(edit);
    int darkest = 255;
    for (int y = 4; y < image.height() - 4; ++y)
        for (int x = 4; x < image.width() - 4; ++x)
            darkest = std::min(darkest, qGray(image.pixel(x, y)));
    return darkest;
}

// What the user typed stays black when the focus moves on: only a prompt is grey, and these
// fields have none.
TEST(TframeTaxorCollect, TypedValuesStayBlackAfterTheFocusMoves)
{
    WizardHost h;
    TStepWindow window;
    auto* frame = window.place<TframeTaxorCollect>();
    const char* fields[] = {"edt_XM", "edt_SJ", "edt_GDDH", "edt_LXDZ"};
    const QString values[] = {QStringLiteral("王五"), QStringLiteral("13800138000"), QStringLiteral("010-8888"),
                              QStringLiteral("北京市海淀区")};
    for (int i = 0; i < 4; ++i)
        wizardtest::enter(frame, fields[i], values[i]);
    // The mouse goes over each field and leaves it again, as a user's hand would.
    for (const char* name : fields) {
        auto* edit = findByName<TYRNEdit>(frame, name);
        QEvent enterEvent(QEvent::Enter);
        QCoreApplication::sendEvent(edit, &enterEvent);
        QEvent leaveEvent(QEvent::Leave);
        QCoreApplication::sendEvent(edit, &leaveEvent);
    }
    findByName<QWidget>(frame, "cbb_GW")->setFocus();
    QApplication::processEvents();
    testsupport::saveScreenshot(window.grab().toImage(), QStringLiteral("TframeTaxorCollect_typed"));
    for (const char* name : fields) {
        auto* edit = findByName<TYRNEdit>(frame, name);
        EXPECT_FALSE(edit->hasFocus());
        EXPECT_EQ(edit->palette().color(QPalette::Active, QPalette::Text), QColor(Qt::black)) << name;
        EXPECT_LT(darkestInk(edit), 60) << name << ": its text is drawn black, not grey";
    }
}

namespace {

struct TPasswordRow
{
    const char* label;
    const char* password;
    const char* confirmation;
    const char16_t* message;
    const char* focus;
};

void PrintTo(const TPasswordRow& row, std::ostream* os)
{
    *os << row.label;
}

class TframePWDSetRefusal : public ::testing::TestWithParam<TPasswordRow>
{
};

// A fresh operator manager over the same database: what was stored, not what is in memory.
std::shared_ptr<TCZYManager> reloadedOperator(WizardHost& h)
{
    return std::make_shared<TCZYManager>(h.access, h.services->Debugger());
}

} // namespace

TEST_P(TframePWDSetRefusal, ShowsMessageStoresNothing)
{
    const TPasswordRow& row = GetParam();
    WizardHost h;
    h.sys().SetValue(QStringLiteral("GetLoginPasswordDefault"), true);
    TStepWindow window;
    auto* frame = window.place<TframePWDSet>();
    enter(frame, "edt_PassWord", QString::fromLatin1(row.password));
    enter(frame, "edt_QRPassWord", QString::fromLatin1(row.confirmation));
    EXPECT_FALSE(frame->SaveInfo());
    EXPECT_EQ(h.messages(), QStringList{QString::fromUtf16(row.message)});
    if (row.focus) {
        EXPECT_EQ(focusedName(&window), QLatin1String(row.focus));
    }
    EXPECT_FALSE(reloadedOperator(h)->IsLoginPasswordEnabled());
}

INSTANTIATE_TEST_SUITE_P(
    Rows, TframePWDSetRefusal,
    ::testing::Values(
        TPasswordRow{"Empty", "", "", u"请输入密码。", "edt_PassWord"},
        TPasswordRow{"Blanks", "   ", "   ", u"请输入密码。", "edt_PassWord"},
        TPasswordRow{"LeadingBlank", " Abc12345", " Abc12345", u"密码首尾不能包含空格。", "edt_PassWord"},
        TPasswordRow{"TrailingBlank", "Abc12345 ", "Abc12345 ", u"密码首尾不能包含空格。", "edt_PassWord"},
        TPasswordRow{"ConfirmationWithTrailingBlank", "Abc12345", "Abc12345 ", u"密码不一致", "edt_QRPassWord"},
        TPasswordRow{"TooShort", "Ab1", "Ab1", u"密码长度须为8-20位。", nullptr},
        TPasswordRow{"OneKindOnly", "abcdefgh", "abcdefgh", u"密码须由字母、数字和符号中的至少两种组成。", nullptr}),
    [](const auto& info) { return std::string(info.param.label); });

// One character short of the host's eight, and a confirmation that differs only in case.
INSTANTIATE_TEST_SUITE_P(Edges, TframePWDSetRefusal,
                         ::testing::Values(TPasswordRow{"SevenCharacters", "Abc#123", "Abc#123",
                                                        u"密码长度须为8-20位。", nullptr},
                                           TPasswordRow{"ConfirmationDiffersOnlyInCase", "Abc#2024", "abc#2024",
                                                        u"密码不一致", "edt_QRPassWord"}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(TframePWDSet, APasswordAsTypedIsStoredAndVerifies)
{
    WizardHost h;
    h.sys().SetValue(QStringLiteral("GetLoginPasswordDefault"), true);
    TStepWindow window;
    auto* frame = window.place<TframePWDSet>();
    EXPECT_TRUE(findByName<TYRNCheckBox>(frame, "chkQDDLMM")->isChecked());
    EXPECT_TRUE(findByName<TYRNEdit>(frame, "edt_PassWord")->isEnabled());
    enter(frame, "edt_PassWord", QStringLiteral("Abc#2024"));
    enter(frame, "edt_QRPassWord", QStringLiteral("Abc#2024"));
    testsupport::saveScreenshot(window.grab().toImage(), QStringLiteral("TframePWDSet"));
    ASSERT_TRUE(frame->SaveInfo()) << h.messages().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(h.messages().isEmpty());
    const auto stored = reloadedOperator(h);
    EXPECT_TRUE(stored->IsLoginPasswordEnabled());
    EXPECT_EQ(stored->VerifyPassword(QStringLiteral("Abc#2024")), 0);
    EXPECT_NE(stored->VerifyPassword(QStringLiteral("Abc#2024 ")), 0);
    EXPECT_TRUE(findByName<TYRNEdit>(frame, "edt_PassWord")->text().isEmpty()) << "the step keeps no copy";
}

TEST(TframePWDSet, UntickingWarnsEachTimeIsStoredAndItsRefusalShown)
{
    WizardHost h;
    // A password switched on before.
    ASSERT_EQ(h.czy().SetPassword(QStringLiteral("Abc#2024")), 0);
    h.czy().SetLoginPasswordEnabled(true);
    ASSERT_EQ(h.czy().Save(), 0);
    h.sys().SetValue(QStringLiteral("GetLoginPasswordDefault"), true);
    TStepWindow window;
    auto* frame = window.place<TframePWDSet>();
    EXPECT_TRUE(h.messages().isEmpty()) << "no warning while nothing was switched off";
    auto* box = findByName<TYRNCheckBox>(frame, "chkQDDLMM");
    const QString warning = QStringLiteral("登陆密码验证功能已取消，请注意系统使用安全！");
    QTest::mouseClick(box, Qt::LeftButton);
    QTest::mouseClick(box, Qt::LeftButton);
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_EQ(h.messages(), (QStringList{warning, warning}));
    EXPECT_FALSE(findByName<TYRNEdit>(frame, "edt_PassWord")->isEnabled());
    EXPECT_FALSE(findByName<TYRNEdit>(frame, "edt_QRPassWord")->isEnabled());
    h.ui().ClearMessages();

    // The officer manager refuses the save: its text is shown and the step stays.
    h.czy().SetName(QString());
    h.czy().SetEditState(1);
    EXPECT_FALSE(frame->SaveInfo());
    ASSERT_EQ(h.messages().size(), 1);
    EXPECT_EQ(h.messages().first(), h.czy().GetLastError()->GetMessage());
    EXPECT_TRUE(reloadedOperator(h)->IsLoginPasswordEnabled()) << "nothing stored yet";
    h.ui().ClearMessages();

    h.czy().SetEditState(0);
    EXPECT_TRUE(frame->SaveInfo());
    EXPECT_TRUE(h.messages().isEmpty());
    EXPECT_FALSE(reloadedOperator(h)->IsLoginPasswordEnabled()) << "the switch-off is stored";
}

namespace {

struct TBackupRow
{
    const char* label;
    const char* hostVersion;
    const char* count;
    bool autoDelete;
    bool hostFails;
    bool saved;
    bool stored;
    const char16_t* message;
};

void PrintTo(const TBackupRow& row, std::ostream* os)
{
    *os << row.label;
}

class TframeDBBackupSave : public ::testing::TestWithParam<TBackupRow>
{
};

// The host library's backup settings file in the test's data folder, for as long as it lives.
struct THostConfigFile
{
    explicit THostConfigFile(const QString& folder)
    {
        tessalib::SetHostConfigFile(QDir(folder).filePath(QStringLiteral("HostConfig.ini")));
    }
    ~THostConfigFile()
    {
        tessalib::SetHostConfigFile(QString());
        tessalib::SetAutoBackupFails(false);
    }
};

} // namespace

TEST_P(TframeDBBackupSave, HandsTheSettingsToTheHostLibrary)
{
    const TBackupRow& row = GetParam();
    WizardHost h;
    const THostConfigFile hostConfig(h.host.dataFolder());
    h.platform().SetValue(QStringLiteral("HostVersion"), QString::fromLatin1(row.hostVersion));
    tessalib::SetAutoBackupFails(row.hostFails);
    const QString folder = QDir(h.host.dataFolder()).filePath(QStringLiteral("备份;a=b"));
    h.ui().SetNextDirectories({folder});
    TStepWindow window;
    auto* frame = window.place<TframeDBBackup>();
    QTest::mouseClick(findByName<TYRNSpeedButton>(frame, "btnLeft"), Qt::LeftButton);
    EXPECT_EQ(findByName<TYRNEdit>(frame, "edt_Path")->text(), folder + QLatin1Char('/'));
    enter(frame, "edtNum", QString::fromLatin1(row.count));
    auto* autoDelete = findByName<TYRNCheckBox>(frame, "chkAutoDel");
    if (autoDelete->isChecked() != row.autoDelete)
        QTest::mouseClick(autoDelete, Qt::LeftButton);

    EXPECT_EQ(frame->SaveInfo(), row.saved);
    if (row.message) {
        EXPECT_EQ(h.messages(), QStringList{QString::fromUtf16(row.message)});
    } else {
        EXPECT_TRUE(h.messages().isEmpty()) << h.messages().join(QLatin1Char('|')).toStdString();
    }
    const tessalib::TAutoBackupSettings stored = tessalib::AutoBackupSettings();
    EXPECT_EQ(stored.stored, row.stored);
    if (row.stored) {
        EXPECT_TRUE(stored.enable);
        EXPECT_EQ(stored.backupPath, folder + QLatin1Char('/')) << "the value's separators survive";
        EXPECT_EQ(stored.autoDelete, row.autoDelete);
        EXPECT_EQ(stored.saveLastCnt, QString::fromLatin1(row.count));
    }
    // Written whenever the step is done, also when a host too old was passed over.
    EXPECT_EQ(h.userConfig().ReadString(QStringLiteral("SysConfig"), QStringLiteral("DBBackupTip"), QString()),
              row.saved ? QStringLiteral("1") : QString());
}

INSTANTIATE_TEST_SUITE_P(
    Rows, TframeDBBackupSave,
    ::testing::Values(TBackupRow{"FirstVersionThatTakesThem", "V3.0.181", "10", true, false, true, true, nullptr},
                      TBackupRow{"LaterVersionComparedAsNumber", "V3.0.1000", "5", true, false, true, true, nullptr},
                      TBackupRow{"OlderVersion", "V3.0.180", "10", true, false, true, false,
                                 u"当前主程序版本过低，无法设置自动备份。"},
                      TBackupRow{"OlderVersionAsNumber", "V3.0.2", "10", true, false, true, false,
                                 u"当前主程序版本过低，无法设置自动备份。"},
                      TBackupRow{"KeepsMoreThan100", "V3.1.000", "101", true, false, false, false,
                                 u"保留的备份份数须为0到100之间的整数。"},
                      TBackupRow{"KeepsNoneWhileDeleting", "V3.1.000", "0", true, false, false, false,
                                 u"自动删除旧备份时，至少保留1份数据。"},
                      TBackupRow{"KeepsNoneWithoutDeleting", "V3.1.000", "0", false, false, true, true, nullptr},
                      TBackupRow{"HostRefuses", "V3.1.000", "10", true, true, false, false,
                                 u"自动备份设置未能保存，请检查备份路径后重试。"}),
    [](const auto& info) { return std::string(info.param.label); });

// The kept count's highest value, and the lowest while old backups are deleted (the count edit
// takes digits only).
INSTANTIATE_TEST_SUITE_P(
    Edges, TframeDBBackupSave,
    ::testing::Values(TBackupRow{"KeepsExactly100", "V3.1.000", "100", true, false, true, true, nullptr},
                      TBackupRow{"KeepsOneWhileDeleting", "V3.1.000", "1", true, false, true, true, nullptr}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(TframeDBBackup, ReminderByRegionAndTheDefaultFolder)
{
    struct TRow
    {
        const char* region;
        bool reminder;
    };
    for (const TRow& row :
         {TRow{"3301", true}, TRow{"33", true}, TRow{"3302", false}, TRow{"330299", false}, TRow{"3200", false}}) {
        WizardHost h;
        h.platform().SetValue(QStringLiteral("RegionCode"), QString::fromLatin1(row.region));
        TStepWindow window;
        auto* frame = window.place<TframeDBBackup>();
        EXPECT_EQ(findByName<TYRNCheckBox>(frame, "chkBackupTip")->isChecked(), row.reminder) << row.region;
        const QString path = findByName<TYRNEdit>(frame, "edt_Path")->text();
        EXPECT_EQ(path,
                  QDir::cleanPath(h.access->AppEnvironment()->GetWorkDir() + QStringLiteral("Orvanesys/dataBackup")));
        EXPECT_TRUE(path.startsWith(QDir(h.host.dataFolder()).absolutePath() + QLatin1Char('/')))
            << path.toStdString() << " lies in the host's data folder";
        EXPECT_FALSE(findByName<TYRNEdit>(frame, "edt_Path")->isEnabled()) << "chosen only with the button";
    }
}

// The caption's blanks are the count's room: the count and its arrows lie between "最后" and
// "份数据", covering neither.
TEST(TframeDBBackup, TheKeptCountSitsInTheGapOfItsCaption)
{
    WizardHost h;
    TStepWindow window;
    auto* frame = window.place<TframeDBBackup>();
    testsupport::saveScreenshot(window.grab().toImage(), QStringLiteral("TframeDBBackup"));
    auto* caption = findByName<TYRNCheckBox>(frame, "chkAutoDel");
    auto* count = findByName<QWidget>(frame, "edtNum");
    auto* arrows = findByName<QWidget>(frame, "UpDown1");
    // The caption alone, as drawn: the widest run of columns without ink right of the box is the gap.
    const QImage image = testsupport::renderWidget(caption);
    const auto inked = [&](int x) {
        for (int y = 0; y < image.height(); ++y) {
            if (qGray(image.pixel(x, y)) < 160)
                return true;
        }
        return false;
    };
    int gapStart = -1;
    int gapEnd = -1;
    int runStart = -1;
    bool seenText = false;
    for (int x = 20; x < image.width(); ++x) {
        if (inked(x)) {
            if (runStart >= 0 && seenText && x - runStart > gapEnd - gapStart) {
                gapStart = runStart;
                gapEnd = x;
            }
            runStart = -1;
            seenText = true;
        } else if (runStart < 0) {
            runStart = x;
        }
    }
    ASSERT_GT(gapEnd - gapStart, 20) << "the caption has its gap";
    const int left = caption->x();
    EXPECT_GE(count->x(), left + gapStart) << "the count leaves \"最后\" visible";
    EXPECT_LE(arrows->x() + arrows->width(), left + gapEnd) << "the arrows leave \"份\" visible";
    EXPECT_EQ(arrows->x(), count->x() + count->width()) << "the arrows beside the count";
    EXPECT_GE(count->width(), 24) << "room for three digits";
    EXPECT_EQ(count->y(), caption->y());
}

// The folder picker opens at the folder shown; an empty folder is no reason of this step to refuse,
// the host's answer tells.
TEST(TframeDBBackup, ThePickerStartsAtTheFolderShown)
{
    WizardHost h;
    TStepWindow window;
    auto* frame = window.place<TframeDBBackup>();
    const QString shown = findByName<TYRNEdit>(frame, "edt_Path")->text();
    h.ui().SetNextDirectories({QString()});
    QTest::mouseClick(findByName<TYRNSpeedButton>(frame, "btnLeft"), Qt::LeftButton);
    ASSERT_EQ(h.ui().DirectoryChoices().size(), 1);
    EXPECT_EQ(h.ui().DirectoryChoices().front().dir.toStdString(), shown.toStdString());
    EXPECT_EQ(h.ui().DirectoryChoices().front().caption.toStdString(), "选择目录");
    EXPECT_EQ(findByName<TYRNEdit>(frame, "edt_Path")->text(), shown) << "a cancelled choice keeps it";
}

TEST(RegStepChecks, TheBackupFolderIsTheHostsToRefuse)
{
    TBackupSettings settings;
    settings.saveLastCount = QStringLiteral("10");
    settings.backupPath = QString();
    EXPECT_FALSE(CheckBackupSettings(settings).has_value());
    settings.backupPath = QStringLiteral(" \t ");
    EXPECT_FALSE(CheckBackupSettings(settings).has_value());
}

TEST(RegStepChecks, HostVersionsCompareAsNumbers)
{
    struct TRow
    {
        const char* a;
        const char* b;
        int sign;
    };
    for (const TRow& row : {TRow{"V3.0.1000", "V3.0.181", 1}, TRow{"V3.0.181", "V3.0.181", 0},
                            TRow{"V3.0.2", "V3.0.181", -1}, TRow{"V3.1", "V3.0.181", 1},
                            TRow{"v3.0.181", "V3.0.181", 0}, TRow{"V3.0", "V3.0.0", 0}, TRow{"", "V3.0.181", -1}}) {
        const int c = CompareHostVersion(QString::fromLatin1(row.a), QString::fromLatin1(row.b));
        EXPECT_EQ((c > 0) - (c < 0), row.sign) << row.a << " vs " << row.b;
    }
    TBackupSettings settings;
    settings.backupPath = QStringLiteral("/b;x=y/");
    settings.saveLastCount = QStringLiteral("10");
    EXPECT_EQ(BackupSettingsText(settings),
              QStringLiteral("Enable=1;HintWhenBak=0;BackupPath=/b&lim%x&eq%y/;AutoDelete=1;SaveLastCnt=10"));
}
