// qvhost as a process in the Shanghai region with a virtual certificate key: the PIN is asked
// before the company is entered, typed by the script, and every failure shows its dialog.
#include "host/services/TGlobalAccess.h"
#include "host/services/THostServices.h"
#include "host/services/config/TSysConfig.h"
#include "host/services/store/TCZYManager.h"
#include "host/services/store/TKPRXCompanyManager.h"
#include "host/services/store/TPlatformManager.h"

#include "tests/host/QvHostRun.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

namespace {

const QString pin = QStringLiteral("Ca-Pin#4821");
const QString companyLine = QStringLiteral("HOST 当前企业：上海甲公司（310101000000000）");

// One company registered with its key, its officer's data collected, no multi-company view.
void prepare(const QString& dataFolder)
{
    auto& host = THostServices::instance();
    host.Reset();
    host.Configure(dataFolder);
    auto access = host.GlobalAccess();
    EXPECT_TRUE(access->SysConfig()->SetValue(QStringLiteral("IsMultiCompanyManage"), false));
    QString message;
    EXPECT_TRUE(host.KPRXCompanyManager()->Register(QStringLiteral("310101000000000"), QStringLiteral("上海甲公司"),
                                                    QStringLiteral("310101000000000-1"), 1, message))
        << message.toStdString();
    auto officer = host.CZYManager();
    officer->SetName(QStringLiteral("张三"));
    officer->SetMobile(QStringLiteral("13800000000"));
    officer->SetPhone(QString());
    officer->SetPosition(TCZYManager::Positions().value(0));
    officer->SetAddress(QStringLiteral("上海市"));
    officer->SetEditState(1);
    EXPECT_EQ(officer->Save(), 0);
    access.reset();
    host.Reset();
}

using qvhosttest::TRun;

// setPin: the key gets its PIN from the pin file (a new PIN forgets a remembered one).
TRun runQvHost(const QString& folder, const QString& keyState, const QString& steps, bool setPin = true)
{
    const QString pinFile = QDir(folder).filePath(QStringLiteral("pin.txt"));
    QFile f(pinFile);
    if (!f.open(QIODevice::WriteOnly) || f.write((pin + QLatin1Char('\n')).toUtf8()) < 0)
        ADD_FAILURE() << "cannot write " << pinFile.toStdString();
    f.close();
    QStringList options{QStringLiteral("--region"), QStringLiteral("31"), QStringLiteral("--ca-key"), keyState};
    if (setPin)
        options << QStringLiteral("--ca-pin-file") << pinFile;
    return qvhosttest::runScript(folder, steps, options);
}

struct CACase
{
    const char* name;
    const char* keyState;
    const char16_t* steps;
    bool entered;
    const char16_t* reason; // why nothing was entered
};

void PrintTo(const CACase& c, std::ostream* os)
{
    *os << c.name;
}

class QvHostCACheck : public ::testing::TestWithParam<CACase>
{
};

} // namespace

TEST_P(QvHostCACheck, AsksForThePinBeforeEntering)
{
    const CACase& c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    prepare(QDir(dir.path()).filePath(QStringLiteral("data")));
    const TRun run = runQvHost(dir.path(), QString::fromLatin1(c.keyState), QString::fromUtf16(c.steps));
    // A start-up that enters no company ends qvhost with status 3 and its reason.
    EXPECT_EQ(run.exitCode, c.entered ? 0 : 3) << run.errors.toStdString();
    if (!c.entered) {
        EXPECT_TRUE(run.errors.contains(QStringLiteral("qvhost: ") + QString::fromUtf16(c.reason)))
            << run.errors.toStdString();
    }
    EXPECT_EQ(run.log.contains(companyLine), c.entered) << run.log.toStdString();
    EXPECT_FALSE(run.log.contains(pin)) << "no PIN in the log";
    EXPECT_FALSE(run.errors.contains(pin));
}

const CACase caCases[] = {
    {"TheRightPinEntersTheCompany", "present", u"type edtPrivateKey Ca-Pin#4821\nclick btnOk\nidle\nmenu 退出\n", true,
     u""},
    // The advice on a wrong PIN, then the module's own prompt; the right PIN enters.
    {"AWrongPinIsAdvisedAndAskedAgain", "present",
     u"type edtPrivateKey Ca-Pin#0000\nclick btnOk\nclick btnSaveSBMS\n"
     u"type edtPrivateKey Ca-Pin#4821\nclick btnOk\nidle\nmenu 退出\n",
     true, u""},
    {"AKeyWithoutDriverIsToldAndNotEntered", "no-driver",
     u"type edtPrivateKey Ca-Pin#4821\nclick btnOk\nclick btnSaveSBMS\n"
     u"box ok CA证书校验未通过，无法进入企业。\n",
     false, u"CA证书校验未通过，无法进入企业。"},
    {"NoKeyInTheSlotIsAdvisedAndNotEntered", "absent",
     u"type edtPrivateKey Ca-Pin#4821\nclick btnOk\nclick btnSaveSBMS\n"
     u"box ok CA证书校验未通过，无法进入企业。\n",
     false, u"CA证书校验未通过，无法进入企业。"},
    {"CancelledPromptEntersNothing", "present", u"click btnCancel\nbox ok 未输入CA证书密码，无法进入企业。\n", false,
     u"未输入CA证书密码，无法进入企业。"},
};
INSTANTIATE_TEST_SUITE_P(QvHost, QvHostCACheck, ::testing::ValuesIn(caCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(QvHostCACheck, TheRememberedPinIsOfferedAtTheNextStartAndSealedAtRest)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    prepare(QDir(dir.path()).filePath(QStringLiteral("data")));
    // The host's prompt shows the company's remember choice, none yet: the user ticks it, and the
    // right PIN is remembered.
    TRun run = runQvHost(dir.path(), QStringLiteral("present"),
                         QStringLiteral("type edtPrivateKey Ca-Pin#4821\nclick ckPSD\nclick btnOk\nidle\nmenu 退出\n"));
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    ASSERT_TRUE(run.log.contains(companyLine));
    // The next start offers it: confirming is enough.
    run = runQvHost(dir.path(), QStringLiteral("present"), QStringLiteral("click btnOk\nidle\nmenu 退出\n"), false);
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(run.log.count(companyLine), 2) << run.log.toStdString();
    // Not in clear in any file of the data folder.
    QDirIterator files(dir.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString name = files.next();
        if (name.endsWith(QLatin1String("pin.txt")))
            continue;
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_FALSE(f.readAll().contains(pin.toUtf8())) << name.toStdString();
    }
}

namespace {

struct CALinkCase
{
    const char* name;
    const char* option;
    const char* address;
    bool kept; // qvhost keeps it for the dialogs; otherwise it ends with status 2 and keeps nothing
};

void PrintTo(const CALinkCase& c, std::ostream* os)
{
    *os << c.name;
}

class QvHostCALinks : public ::testing::TestWithParam<CALinkCase>
{
};

} // namespace

// The download addresses the certificate dialogs open: web pages only, whatever their letter case.
TEST_P(QvHostCALinks, KeepsOnlyWebAddresses)
{
    const CALinkCase& c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString data = QDir(dir.path()).filePath(QStringLiteral("data"));
    const QString option = QString::fromLatin1(c.option);
    const QString address = QString::fromLatin1(c.address);
    const TRun run =
        qvhosttest::runQvHost({QStringLiteral("--data"), data, QStringLiteral("--region"), QStringLiteral("31"), option,
                               address, QStringLiteral("--quit-after"), QStringLiteral("1")},
                              QDir(data).filePath(QStringLiteral("qvhost.log")));
    EXPECT_EQ(run.exitCode, c.kept ? 0 : 2) << run.errors.toStdString();
    if (!c.kept) {
        EXPECT_TRUE(run.errors.contains(QStringLiteral("qvhost: %1 takes an http or https address").arg(option)))
            << run.errors.toStdString();
    }
    QSettings links(QDir(data).filePath(QStringLiteral("Config/SHCA.ini")), QSettings::IniFormat);
    const QString key = option == QLatin1String("--ca-driver-url") ? QStringLiteral("Links/DriverDownload")
                                                                   : QStringLiteral("Links/AssistantDownload");
    EXPECT_EQ(links.value(key).toString(), c.kept ? address : QString());
}

const CALinkCase caLinkCases[] = {
    {"DriverOverHttps", "--ca-driver-url", "https://ca.example.cn/driver.html", true},
    {"AssistantOverHttp", "--ca-assistant-url", "http://ca.example.cn/tool", true},
    {"DriverInUpperCase", "--ca-driver-url", "HTTP://ca.example.cn/driver.html", true},
    {"DriverAsAFileOfAHost", "--ca-driver-url", "file://ca.example.cn/driver.exe", false},
    {"AssistantOverFtp", "--ca-assistant-url", "ftp://ca.example.cn/tool.exe", false},
    {"AssistantAsScript", "--ca-assistant-url", "javascript:alert(1)", false},
    {"DriverWithoutScheme", "--ca-driver-url", "ca.example.cn/driver.html", false},
    {"DriverWithoutHost", "--ca-driver-url", "https:///driver.html", false},
};
INSTANTIATE_TEST_SUITE_P(QvHost, QvHostCALinks, ::testing::ValuesIn(caLinkCases),
                         [](const auto& info) { return std::string(info.param.name); });
