/*
 * Checks the tessalib interface from both ends: the tessalib:: functions play the host and set
 * state, and the free functions read it or show windows as a module would. That state belongs to
 * the whole process, so the configuration, splash, balloon and skin fixtures put it back around
 * their tests, while the sub-application tests use codes and paths of their own. Records are read
 * at fixed byte offsets, windows through CurrentSplash and CurrentBalloon. Closing a window may
 * delete it later, so those tests hold a QPointer and let the event loop run.
 */
#include "host/tessalib/TBalloonTipForm.h"
#include "host/tessalib/TSplashForm.h"
#include "shell/intf/TessalibIntf.h"

#include "platform/Gbk.h"
#include "platform/TWindowHandle.h"

#include "tests/common/TestSupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFontInfo>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

using testsupport::findByName;

namespace {

// The part of the screen left free by panels and the like, which is where a window can be fully
// seen.
QRect screenArea()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// The file is closed when the function returns, so a reader started next sees the full content,
// and a second write replaces the first. A failed assertion ends only this helper, not the calling
// test.
void writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(content);
}

// ---------------------------------------------------------------- sub-applications

struct SubAppCase
{
    const char* name;
    QString code;
    // Compared with the four bytes stored in the record.
    qint32 value;
};

void PrintTo(const SubAppCase& c, std::ostream* os)
{
    *os << c.name;
}

class TessalibSubAppRecord : public ::testing::TestWithParam<SubAppCase>
{
};

// Reads the record as raw memory: a length byte at 507, the code in GBK from 508, and a 32-bit
// value at 2056. KPRX gives length 4 and bytes 508 to 511; the four Chinese characters give length
// 8, because the length counts bytes and not characters.
TEST_P(TessalibSubAppRecord, CodeAtByte507AndValueAtByte2056)
{
    const SubAppCase& c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString moduleFile = dir.filePath(QStringLiteral("libSub.so"));
    ASSERT_TRUE(tessalib::AddSubApp(c.code, dir.filePath(QStringLiteral("sub")), moduleFile, c.value));

    // This lookup goes by module file and the one below by code; each must lead to a record filled
    // by the same AddSubApp call.
    const auto* module = static_cast<const uchar*>(GetSubAppMoudleByPath(moduleFile));
    ASSERT_NE(module, nullptr);
    const QByteArray expected = gbk::fromUnicode(c.code);
    // Must hold before the next line, which reads as many bytes as the record claims.
    ASSERT_EQ(module[507], expected.size());
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(module + 508), module[507]), expected);

    const auto* info = static_cast<const uchar*>(GetpSubAppInfo(c.code));
    ASSERT_NE(info, nullptr);
    qint32 value = 0;
    // Copied out bytewise, so the read needs no assumption about the alignment of the field.
    std::memcpy(&value, info + 2056, sizeof value);
    EXPECT_EQ(value, c.value);

    // The folder was registered without a trailing slash and comes back with one, so callers can
    // append a file name directly.
    EXPECT_EQ(GetSubAppPath(c.code), dir.filePath(QStringLiteral("sub/")));
}

// The values cover a plain number, a negative one and the largest qint32. The longest code, 255
// bytes, is the most that a one-byte length can express, and it fills bytes 508 to 762.
INSTANTIATE_TEST_SUITE_P(Tessalib, TessalibSubAppRecord,
                         ::testing::Values(SubAppCase{"AsciiCode", QStringLiteral("KPRX"), 7},
                                           SubAppCase{"ChineseCode", QStringLiteral("个税扣缴"), -1},
                                           SubAppCase{"LongestCode", QString(255, QLatin1Char('Z')), 0x7FFFFFFF}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TessalibSubApp, UnknownCodeOrFileGivesNothing)
{
    ASSERT_TRUE(tessalib::AddSubApp(QStringLiteral("KNOWN"), QStringLiteral("/opt/known"),
                                    QStringLiteral("/opt/known/libKnown.so"), 1));
    EXPECT_EQ(GetpSubAppInfo(QStringLiteral("UNKNOWN")), nullptr);
    EXPECT_EQ(GetSubAppPath(QStringLiteral("UNKNOWN")), QString());
    // The file name alone is not enough: the same name in another folder is a different module.
    EXPECT_EQ(GetSubAppMoudleByPath(QStringLiteral("/opt/other/libKnown.so")), nullptr);
    EXPECT_EQ(GetSubAppMoudleByPath(QString()), nullptr);
    // The path is normalised before the lookup, so a redundant ./ still finds the record.
    EXPECT_NE(GetSubAppMoudleByPath(QStringLiteral("/opt/known/./libKnown.so")), nullptr);
}

TEST(TessalibSubApp, RefusesEmptyOrOverlongCode)
{
    const QString overlong(256, QLatin1Char('Y'));
    // The limit is on encoded bytes: 128 characters look short, but at two bytes each they come to
    // 256, one more than the length byte can hold.
    const QString overlongChinese(128, QChar(0x7A0E)); // 256 GBK bytes
    EXPECT_FALSE(tessalib::AddSubApp(QString(), QStringLiteral("/a"), QStringLiteral("/a/lib.so"), 1));
    EXPECT_FALSE(tessalib::AddSubApp(overlong, QStringLiteral("/b"), QStringLiteral("/b/lib.so"), 1));
    EXPECT_FALSE(tessalib::AddSubApp(overlongChinese, QStringLiteral("/c"), QStringLiteral("/c/lib.so"), 1));
    // A refused call must leave nothing behind, neither under its code nor under its module file.
    EXPECT_EQ(GetpSubAppInfo(overlong), nullptr);
    EXPECT_EQ(GetSubAppMoudleByPath(QStringLiteral("/b/lib.so")), nullptr);
    EXPECT_EQ(GetSubAppMoudleByPath(QStringLiteral("/c/lib.so")), nullptr);
}

// A module may hold on to the address it was given, so registering the same code again has to
// rewrite the record in place and not allocate another.
TEST(TessalibSubApp, UpdateKeepsTheRecordWhereTheModuleSawIt)
{
    ASSERT_TRUE(tessalib::AddSubApp(QStringLiteral("UPD"), QStringLiteral("/u1"), QStringLiteral("/u1/lib.so"), 1));
    const void* first = GetpSubAppInfo(QStringLiteral("UPD"));
    ASSERT_TRUE(tessalib::AddSubApp(QStringLiteral("UPD"), QStringLiteral("/u2"), QStringLiteral("/u2/lib.so"), 2));
    ASSERT_EQ(GetpSubAppInfo(QStringLiteral("UPD")), first);
    qint32 value = 0;
    // Read through the address obtained before the update, which is what a module that kept the
    // pointer would see.
    std::memcpy(&value, static_cast<const uchar*>(first) + 2056, sizeof value);
    EXPECT_EQ(value, 2);
    EXPECT_EQ(GetSubAppPath(QStringLiteral("UPD")), QStringLiteral("/u2/"));
    // The update also moves the lookup by file: the old module path stops matching and the new one
    // leads to the same record.
    EXPECT_EQ(GetSubAppMoudleByPath(QStringLiteral("/u1/lib.so")), nullptr);
    EXPECT_EQ(GetSubAppMoudleByPath(QStringLiteral("/u2/lib.so")), first);
}

TEST(TessalibSubApp, ValueObjectsAreNullUntilTheHostSetsThem)
{
    // Empty code and name clear the object. This is done first because the state is shared by the
    // process, and again further down so that later tests start without a user.
    tessalib::SetUserInfoVO(QString(), QString());
    EXPECT_EQ(GetUserInfoVO(), nullptr);
    tessalib::SetUserInfoVO(QStringLiteral("admin"), QStringLiteral("管理员"));
    ASSERT_NE(GetUserInfoVO(), nullptr);
    EXPECT_EQ(GetUserInfoVO()->name, QStringLiteral("管理员"));
    tessalib::SetUserInfoVO(QString(), QString());
    EXPECT_EQ(GetUserInfoVO(), nullptr);

    tessalib::SetCurSubAppCode(QStringLiteral("KPRX"));
    tessalib::SetCurFuncCode(QStringLiteral("F01"));
    EXPECT_EQ(GetCurSubAppCode(), QStringLiteral("KPRX"));
    EXPECT_EQ(GetCurFuncCode(), QStringLiteral("F01"));
}

// ---------------------------------------------------------------- configuration

class TessalibConfig : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test works without its
        // folder.
        ASSERT_TRUE(dir.isValid());
        tessalib::SetDataFolder(dir.path());
        tessalib::SetAutoBackupFails(false);
        // Handlers set by a test capture its locals by reference, so none may survive into the
        // next test. With no handler a switch is accepted, which
        // SwitchWithoutHostHandlerIsRecorded relies on.
        tessalib::SetSwitchCompanyHandler(nullptr);
    }
    void TearDown() override
    {
        // Runs before the dir member is destroyed, so the library never points at a folder that
        // has already been deleted.
        tessalib::SetDataFolder(QString());
        tessalib::SetAutoBackupFails(false);
        tessalib::SetSwitchCompanyHandler(nullptr);
    }
    QTemporaryDir dir;
};

TEST_F(TessalibConfig, UserConfigParamGivesTheStoredValueOrTheDefault)
{
    ASSERT_TRUE(tessalib::SetUserConfigParam(QStringLiteral("RunParameter"), QStringLiteral("SysIME"),
                                             QStringLiteral("搜狗拼音")));
    // Stores an empty string on purpose, so that a key present with no value can be told apart
    // from a key that is absent.
    ASSERT_TRUE(tessalib::SetUserConfigParam(QStringLiteral("SysConfig"), QStringLiteral("DBBackupTip"), QString()));
    ASSERT_TRUE(tessalib::SetUserConfigParam(QStringLiteral("企业"), QStringLiteral("名称"), QStringLiteral("值")));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("UserConfig.ini"))));

    struct Case
    {
        const char* what;
        QString section, key, def, expected;
    };
    // The default is given only when the key is absent from that very section. A key stored as
    // empty still wins over the default 1, and SysIME asked for under XNCJ does not find the value
    // stored under RunParameter.
    const Case cases[] = {
        {"stored", QStringLiteral("RunParameter"), QStringLiteral("SysIME"), QStringLiteral("-请选择-"),
         QStringLiteral("搜狗拼音")},
        {"not stored", QStringLiteral("RunParameter"), QStringLiteral("Other"), QStringLiteral("-请选择-"),
         QStringLiteral("-请选择-")},
        {"same key, other section", QStringLiteral("XNCJ"), QStringLiteral("SysIME"), QStringLiteral("d"),
         QStringLiteral("d")},
        {"stored empty beats the default", QStringLiteral("SysConfig"), QStringLiteral("DBBackupTip"),
         QStringLiteral("1"), QString()},
        {"Chinese section and key", QStringLiteral("企业"), QStringLiteral("名称"), QString(), QStringLiteral("值")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(GetUserConfigParam(c.section, c.key, c.def), c.expected);
    }
}

TEST_F(TessalibConfig, WithoutConfigurationFileEveryReadGivesTheDefault)
{
    ASSERT_TRUE(tessalib::SetUserConfigParam(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("v")));
    // The value was stored a moment ago, so getting the default now shows that reads follow the
    // current folder and keep nothing from the earlier one.
    tessalib::SetDataFolder(QString());
    EXPECT_EQ(GetUserConfigParam(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("def")),
              QStringLiteral("def"));
    // Writing reports failure when there is no folder to hold the file.
    EXPECT_FALSE(tessalib::SetUserConfigParam(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("w")));
}

TEST_F(TessalibConfig, SwitchCompanyContextAnswers)
{
    // Gives the refused rows something to preserve, and gives the last check an old name that has
    // to disappear.
    tessalib::SetCompanyInfoVO(QStringLiteral("OLD"), QStringLiteral("旧企业"));
    struct Case
    {
        const char* what;
        QString code;
        bool hostAgrees;
        bool expected;
        QString currentAfter;
    };
    // The order matters: the three refused rows come first and each must find OLD still current;
    // the last one changes it.
    const Case cases[] = {
        {"empty code", QString(), true, false, QStringLiteral("OLD")},
        {"blank code", QStringLiteral("   "), true, false, QStringLiteral("OLD")},
        {"host refuses", QStringLiteral("B002"), false, false, QStringLiteral("OLD")},
        {"switches", QStringLiteral("A001"), true, true, QStringLiteral("A001")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QString handed;
        // Notes the code it was handed and answers as the row says. It refers to locals of this
        // loop pass, so each pass installs its own before calling.
        tessalib::SetSwitchCompanyHandler([&](const QString& code, const QString&) {
            handed = code;
            return c.hostAgrees;
        });
        // In the refusing row the handler does receive B002, yet the current company stays OLD:
        // the change is made only after the host has agreed.
        EXPECT_EQ(SwitchCompanyContext(c.code, QStringLiteral("UseCache=0")), c.expected);
        EXPECT_EQ(tessalib::CurrentCompanyCode(), c.currentAfter);
        // An empty code never reaches the host.
        EXPECT_EQ(handed.isEmpty(), c.code.trimmed().isEmpty());
    }
    // The options come from the switch that succeeded.
    EXPECT_EQ(tessalib::CurrentCompanyOptions(), QStringLiteral("UseCache=0"));
    ASSERT_NE(GetCompanyInfoVO(), nullptr);
    // The code changes at once, but the host supplied no name for it, so the name must be empty
    // rather than carried over.
    EXPECT_EQ(GetCompanyInfoVO()->code, QStringLiteral("A001"));
    EXPECT_TRUE(GetCompanyInfoVO()->name.isEmpty()) << "the old company's name must not stay with the new code";
}

TEST_F(TessalibConfig, SwitchWithoutHostHandlerIsRecorded)
{
    // With no handler there is nobody to refuse, so the switch succeeds and is remembered together
    // with its options.
    EXPECT_TRUE(SwitchCompanyContext(QStringLiteral("C003"), QStringLiteral("UseCache=1")));
    EXPECT_EQ(tessalib::CurrentCompanyCode(), QStringLiteral("C003"));
    EXPECT_EQ(tessalib::CurrentCompanyOptions(), QStringLiteral("UseCache=1"));
}

TEST_F(TessalibConfig, AutoBackupSettingsAreCheckedAndStored)
{
    struct Case
    {
        const char* what;
        const char* text;
        bool expected;
    };
    // All five keys must be present, whatever their letter case, and the flags must be 0 or 1. A
    // path is demanded only when backup is enabled, and spaces do not count as one. With automatic
    // deletion on, the number to keep must be a number above zero; with backup and deletion both
    // off it may be empty.
    const Case cases[] = {
        {"all set", "Enable=1;HintWhenBak=1;BackupPath=/data/backup/;AutoDelete=1;SaveLastCnt=5", true},
        {"off without path", "Enable=0;HintWhenBak=0;BackupPath=;AutoDelete=0;SaveLastCnt=", true},
        {"names ignore case", "enable=1;hintwhenbak=0;backuppath=/b/;autodelete=0;savelastcnt=3", true},
        {"on with blank path", "Enable=1;HintWhenBak=0;BackupPath=  ;AutoDelete=0;SaveLastCnt=3", false},
        {"missing key", "Enable=1;HintWhenBak=0;BackupPath=/b/;AutoDelete=0", false},
        {"flag not 0 or 1", "Enable=2;HintWhenBak=0;BackupPath=/b/;AutoDelete=0;SaveLastCnt=3", false},
        {"auto delete keeps none", "Enable=1;HintWhenBak=0;BackupPath=/b/;AutoDelete=1;SaveLastCnt=0", false},
        {"count not a number", "Enable=1;HintWhenBak=0;BackupPath=/b/;AutoDelete=1;SaveLastCnt=abc", false},
        {"empty text", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A refused text leaves the stored settings as they were.
        ASSERT_TRUE(SetAutoDBSaveRestoreEx(
            QStringLiteral("Enable=1;HintWhenBak=0;BackupPath=/before/;AutoDelete=0;SaveLastCnt=9")));
        // Known settings were stored just before, so a row neither depends on the rows above it
        // nor passes because of them.
        EXPECT_EQ(SetAutoDBSaveRestoreEx(QString::fromUtf8(c.text)), c.expected);
        if (!c.expected) {
            EXPECT_EQ(tessalib::AutoBackupSettings().backupPath, QStringLiteral("/before/"));
        }
    }

    // A semicolon separates the settings, so one inside a value is written as &lim%. The path
    // a&lim%b must come back as a;b.
    ASSERT_TRUE(SetAutoDBSaveRestoreEx(
        QStringLiteral("Enable=1;HintWhenBak=1;BackupPath=/数据/a&lim%b/;AutoDelete=1;SaveLastCnt=5")));
    const tessalib::TAutoBackupSettings s = tessalib::AutoBackupSettings();
    EXPECT_TRUE(s.stored);
    EXPECT_TRUE(s.enable);
    EXPECT_TRUE(s.hintWhenBak);
    EXPECT_EQ(s.backupPath, QStringLiteral("/数据/a;b/"));
    EXPECT_TRUE(s.autoDelete);
    // The count is kept as text, just as it was passed.
    EXPECT_EQ(s.saveLastCnt, QStringLiteral("5"));
    // Stored in the host's configuration file, not only in memory.
    QSettings ini(dir.filePath(QStringLiteral("HostConfig.ini")), QSettings::IniFormat);
    // In an INI file QSettings takes the part before the slash as the section, so this reads
    // SaveLastCnt under [AutoDBSaveRestore].
    EXPECT_EQ(ini.value(QStringLiteral("AutoDBSaveRestore/SaveLastCnt")).toString(), QStringLiteral("5"));
}

TEST_F(TessalibConfig, AutoBackupAnswersFalseWhenTheHostFails)
{
    // A text that would be accepted otherwise, so the refusals below can only come from the host's
    // side.
    const QString text = QStringLiteral("Enable=1;HintWhenBak=0;BackupPath=/x/;AutoDelete=0;SaveLastCnt=1");
    tessalib::SetAutoBackupFails(true);
    EXPECT_FALSE(SetAutoDBSaveRestoreEx(text));
    // The refused call must not mark anything as stored.
    EXPECT_FALSE(tessalib::AutoBackupSettings().stored);
    tessalib::SetAutoBackupFails(false);
    // The simulated failure is switched off first, so the missing folder is the only reason left
    // for the second refusal.
    tessalib::SetDataFolder(QString());
    EXPECT_FALSE(SetAutoDBSaveRestoreEx(text)) << "nowhere to store";
}

// ---------------------------------------------------------------- splash

class TessalibSplash : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The splash and the main window's handle belong to the process. Closing any leftover
        // splash and clearing the handle makes each test start with none shown and centred on the
        // screen by default.
        CloseSplash();
        tessalib::SetMainFrameHandle(0);
    }
    void TearDown() override
    {
        CloseSplash();
        tessalib::SetMainFrameHandle(0);
    }
};

// The first call creates the splash, and later calls reuse it. That is why the label pointer found
// after the first call is still good to read after the second.
TEST_F(TessalibSplash, StatusShowsAVisibleWindowAndASecondCallChangesTheText)
{
    SplashStatus(QStringLiteral("正在初始化，请稍后..."));
    TSplashForm* splash = tessalib::CurrentSplash();
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(splash->isVisible());
    EXPECT_TRUE(splash->isWindow());
    EXPECT_TRUE(splash->windowFlags() & Qt::FramelessWindowHint);
    auto* label = findByName<QLabel>(splash, "lblStatus");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("正在初始化，请稍后..."));
    EXPECT_TRUE(label->isVisible());
    EXPECT_TRUE(splash->isBusy());
    // Writes a picture for people to look at; nothing here compares it.
    testsupport::saveScreenshot(testsupport::renderWidget(splash), QStringLiteral("tessalib_splash"));

    SplashStatus(QStringLiteral("正在进入企业，请稍后..."));
    EXPECT_EQ(tessalib::CurrentSplash(), splash) << "one splash, reused";
    EXPECT_EQ(label->text(), QStringLiteral("正在进入企业，请稍后..."));
}

// The status line is drawn in the skin's family, asked for by the installed family first: Qt would
// otherwise look for the Windows name in vain before it turns to its substitute.
TEST_F(TessalibSplash, TheStatusLineAsksForTheInstalledFamilyFirst)
{
    SplashStatus(QStringLiteral("正在初始化，请稍后..."));
    TSplashForm* splash = tessalib::CurrentSplash();
    ASSERT_NE(splash, nullptr);
    auto* label = findByName<QLabel>(splash, "lblStatus");
    ASSERT_NE(label, nullptr);
    // The list is tried from front to back. The installed family has to come first and the skin's
    // own name last, so the font engine finds a match without searching for a name the system
    // lacks.
    const QStringList families = label->font().families();
    ASSERT_EQ(families.size(), 2);
    EXPECT_EQ(families.first().compare(QStringLiteral("WenQuanYi Micro Hei"), Qt::CaseInsensitive), 0);
    EXPECT_EQ(families.last(), tessalib::SkinFontName());
    // QFontInfo reports the font really in use, not the one requested, so this check needs that
    // family to be installed.
    EXPECT_EQ(QFontInfo(label->font()).family(), QStringLiteral("WenQuanYi Micro Hei"));
    EXPECT_EQ(label->font().pointSize(), 11);
}

// The host works in the GUI thread right after it asks for a status, so a new text on a splash
// that is up is on the screen when the call returns, and what is on the screen is the whole window
// as it now is.
TEST_F(TessalibSplash, ANewTextIsOnTheScreenWhenTheCallReturns)
{
    SplashStatus(QStringLiteral("正在初始化，请稍后..."));
    TSplashForm* splash = tessalib::CurrentSplash();
    ASSERT_NE(splash, nullptr);
    // A window may be shown but not yet drawn by the window system. Waiting here and then handling
    // pending events makes the first picture a settled one, so that a late first paint cannot pass
    // for the change of text.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(splash));
    QCoreApplication::processEvents();
    QScreen* screen = splash->screen();
    ASSERT_NE(screen, nullptr);
    // Takes the pixels from the screen rather than asking the widget to draw itself. Both kinds of
    // picture are brought to one format without transparency, so that comparing them compares what
    // is seen.
    const auto onScreen = [&] {
        return screen->grabWindow(splash->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    };
    const QImage before = onScreen();
    ASSERT_FALSE(before.isNull());
    SplashStatus(QStringLiteral("正在进入企业，请稍后..."));
    // No events are handled between the status call and this picture. If the call had only
    // scheduled a repaint, the old text would still be there and the next check would fail.
    const QImage after = onScreen();
    EXPECT_NE(after, before) << "the new text is painted before the call returns";
    // Grabbing the widget renders it afresh, so equality means the screen shows the complete
    // current window and not just a repainted part of it.
    EXPECT_EQ(after, splash->grab().toImage().convertToFormat(QImage::Format_RGB32));
    SplashStatus(QStringLiteral("正在进入企业，请稍后..."));
    EXPECT_EQ(onScreen(), after) << "the same text again changes nothing";
}

namespace {
// Has to be global, because Qt's message handler is a plain function pointer and cannot carry
// captured state.
QStringList gSplashWarnings;
void collectWarning(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtWarningMsg)
        gSplashWarnings << message;
}
} // namespace

// Showing the splash and changing its text print nothing on standard error, whatever the platform.
TEST_F(TessalibSplash, StatusesPrintNoWarnings)
{
    gSplashWarnings.clear();
    // The handler applies to the whole process, so the previous one is kept and put back before
    // any assertion can leave the test early.
    const QtMessageHandler before = qInstallMessageHandler(collectWarning);
    SplashStatus(QStringLiteral("正在初始化，请稍后..."));
    SplashStatus(QStringLiteral("正在进入企业，请稍后..."));
    qInstallMessageHandler(before);
    ASSERT_NE(tessalib::CurrentSplash(), nullptr);
    EXPECT_TRUE(tessalib::CurrentSplash()->isVisible());
    EXPECT_TRUE(gSplashWarnings.isEmpty()) << gSplashWarnings.join(u'\n').toStdString();
}

TEST_F(TessalibSplash, StopStatusTakesTheStatusOffTheScreen)
{
    SplashStatus(QStringLiteral("正在加载数据"));
    TSplashForm* splash = tessalib::CurrentSplash();
    ASSERT_NE(splash, nullptr);
    // Stopping hides the splash and clears its text but keeps the object, so the next status shows
    // the same one again. CloseSplash is the call that gives it up.
    StopSplashStatus();
    EXPECT_FALSE(splash->isBusy());
    EXPECT_FALSE(splash->isVisible()) << "a stopped status must not leave an empty window over the dialog";
    EXPECT_TRUE(splash->statusText().isEmpty());

    SplashStatus(QStringLiteral("再次"));
    EXPECT_EQ(tessalib::CurrentSplash(), splash);
    EXPECT_TRUE(splash->isVisible());
    EXPECT_TRUE(splash->isBusy());
}

TEST_F(TessalibSplash, CloseSplashHidesAndReleasesIt)
{
    SplashStatus(QStringLiteral("正在进行CA验证，请稍后..."));
    // A QPointer turns null when its object is deleted, so the tests can follow a splash past its
    // end without touching freed memory.
    QPointer<TSplashForm> splash = tessalib::CurrentSplash();
    ASSERT_FALSE(splash.isNull());
    CloseSplash();
    // The library forgets the splash at once, while the object itself may be deleted later from
    // the event loop. So the next check accepts either gone or hidden, and the wait after it gives
    // the deletion up to a second.
    EXPECT_EQ(tessalib::CurrentSplash(), nullptr);
    EXPECT_TRUE(splash.isNull() || !splash->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return splash.isNull(); }, 1000));

    SplashStatus(QStringLiteral("新的"));
    // After a close the next status must build a new splash and not fall back on the released one.
    ASSERT_NE(tessalib::CurrentSplash(), nullptr);
    EXPECT_TRUE(tessalib::CurrentSplash()->isVisible());
}

TEST_F(TessalibSplash, CloseOrStopWithNoneShownIsHarmless)
{
    CloseSplash();
    StopSplashStatus();
    CloseSplash();
    EXPECT_EQ(tessalib::CurrentSplash(), nullptr);
    // Looks through the real windows as well, since a null CurrentSplash alone would not reveal
    // one left on the screen.
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<TSplashForm*>(w) && w->isVisible());
}

TEST_F(TessalibSplash, CentredOnTheHostMainWindowOrTheScreen)
{
    SplashStatus(QStringLiteral("屏幕"));
    ASSERT_NE(tessalib::CurrentSplash(), nullptr);
    // Centring divides by two in whole pixels, so up to two pixels of difference, horizontal and
    // vertical together, are accepted.
    EXPECT_LE((tessalib::CurrentSplash()->geometry().center() - screenArea().center()).manhattanLength(), 2);
    CloseSplash();

    QWidget mainWindow;
    mainWindow.setGeometry(40, 60, 500, 300);
    // Gives the widget a window handle of the kind SetMainFrameHandle expects. The callback has no
    // messages to handle here and answers 0.
    platform::TWindowHandle handle(QStringLiteral("Tfrm_MainFrame"), &mainWindow,
                                   [](UINT, WPARAM, LPARAM) -> LRESULT { return 0; });
    mainWindow.show();
    tessalib::SetMainFrameHandle(handle.handle());
    SplashStatus(QStringLiteral("主窗口"));
    ASSERT_NE(tessalib::CurrentSplash(), nullptr);
    // Measured against the frame, title bar included where the platform draws one. Without a frame
    // the centre of this window is at (289, 209).
    EXPECT_LE((tessalib::CurrentSplash()->geometry().center() - mainWindow.frameGeometry().center()).manhattanLength(),
              2);
    // Both steps come before the end of the test, where the handle and the window are destroyed;
    // the library must not be left with a handle to a window that is gone.
    CloseSplash();
    tessalib::SetMainFrameHandle(0);
}

TEST_F(TessalibSplash, StatusFromAWorkerThreadRunsInTheGuiThread)
{
    // Atomic, because the worker writes it while the GUI thread polls it.
    std::atomic<bool> shown{false};
    std::thread worker([&] {
        SplashStatus(QStringLiteral("后台线程"));
        shown = true;
    });
    // Waiting this way keeps the GUI thread's event loop running, so work handed over by the
    // worker can be done. Joining first would stop those events, and the worker could then wait
    // for them for ever.
    const bool done = QTest::qWaitFor([&] { return shown.load(); }, 5000);
    // Joined before the assertion: a failing ASSERT leaves the function, and destroying a thread
    // that is still joinable ends the program.
    worker.join();
    ASSERT_TRUE(done);
    TSplashForm* splash = tessalib::CurrentSplash();
    ASSERT_NE(splash, nullptr);
    // The widget must belong to the GUI thread even though a worker asked for it, because Qt
    // allows widgets only there.
    EXPECT_EQ(splash->thread(), qApp->thread());
    EXPECT_TRUE(splash->isVisible());
    EXPECT_EQ(splash->statusText(), QStringLiteral("后台线程"));

    std::atomic<bool> closed{false};
    std::thread closer([&] {
        CloseSplash();
        closed = true;
    });
    // Closing from a worker has the same need as showing: the GUI thread must go on handling
    // events until the call returns.
    const bool closedInTime = QTest::qWaitFor([&] { return closed.load(); }, 5000);
    closer.join();
    ASSERT_TRUE(closedInTime);
    EXPECT_EQ(tessalib::CurrentSplash(), nullptr);
}

// ---------------------------------------------------------------- balloon

class TessalibBalloon : public ::testing::Test
{
protected:
    // At most one balloon is current in the process, so closing it here keeps it out of the next
    // test.
    void TearDown() override { DoCloseBalloon(); }

    // As the dialogs' balloon wrapper calls it.
    static void popup(const QString& text, const char* title, QPoint at, int timeout = 5000, quint8 kind = 0,
                      quint8 flag = 1)
    {
        // The encoded texts are held in named variables because the call receives bare pointers
        // into them, which have to stay valid until it returns.
        const QByteArray textBytes = gbk::fromUnicode(text);
        // A null title stays distinct from an empty one: it is passed on as a null pointer below.
        const QByteArray titleBytes = title ? gbk::fromUnicode(QString::fromUtf8(title)) : QByteArray();
        qint32 rect[4] = {};
        // The block is released as soon as the call returns, so the balloon has to manage without
        // it for the rest of its life.
        void* block = ::operator new(100);
        DoPopupBalloon(textBytes.constData(), title ? titleBytes.constData() : nullptr, at.x(), at.y(), rect, 0,
                       timeout, &block, kind, flag);
        ::operator delete(block);
    }
};

TEST_F(TessalibBalloon, PointsAtThePointFromBelowOrAbove)
{
    const QRect area = screenArea();
    struct Case
    {
        const char* what;
        QPoint at;
        // True when the balloon hangs below the point with its tip upwards, false when it stands
        // above it.
        bool pointsUp;
    };
    // The usual place is below the point. Five pixels from the bottom there is no room, so the
    // balloon goes above. Near the left and right edges it stays below but has to shift sideways
    // to fit.
    const Case cases[] = {
        {"middle", area.center(), true},
        {"near the bottom", QPoint(area.center().x(), area.bottom() - 5), false},
        {"near the right edge", QPoint(area.right() - 3, area.top() + 100), true},
        {"near the left edge", QPoint(area.left() + 2, area.top() + 100), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        popup(QStringLiteral("纳税人识别号不能为空"), "提示", c.at);
        TBalloonTipForm* balloon = tessalib::CurrentBalloon();
        ASSERT_NE(balloon, nullptr);
        EXPECT_TRUE(balloon->isVisible());
        auto* title = findByName<QLabel>(balloon, "lblTitle");
        auto* text = findByName<QLabel>(balloon, "lblText");
        ASSERT_TRUE(title && text);
        EXPECT_EQ(title->text(), QStringLiteral("提示"));
        EXPECT_TRUE(title->font().bold());
        EXPECT_EQ(text->text(), QStringLiteral("纳税人识别号不能为空"));
        const QRect g = balloon->geometry();
        EXPECT_EQ(balloon->pointsUp(), c.pointsUp);
        // The edge with the tip lies exactly on the point's row. QRect's bottom is the last row
        // inside the rectangle, so no correction by one is needed.
        EXPECT_EQ(c.pointsUp ? g.top() : g.bottom(), c.at.y());
        // After a sideways shift the balloon must still span the point's column, or the tip could
        // not reach it.
        EXPECT_GE(c.at.x(), g.left());
        EXPECT_LE(c.at.x(), g.right());
        EXPECT_TRUE(area.contains(g)) << "the balloon stays on the screen";
        if (!c.pointsUp)
            testsupport::saveScreenshot(testsupport::renderWidget(balloon), QStringLiteral("tessalib_balloon_above"));
        else if (c.at == area.center())
            testsupport::saveScreenshot(testsupport::renderWidget(balloon), QStringLiteral("tessalib_balloon"));
    }
}

TEST_F(TessalibBalloon, DoCloseBalloonClosesIt)
{
    popup(QStringLiteral("关闭我"), "标题", screenArea().center());
    QPointer<TBalloonTipForm> balloon = tessalib::CurrentBalloon();
    ASSERT_FALSE(balloon.isNull());
    DoCloseBalloon();
    // As with the splash, the balloon stops being current at once, while the object may be deleted
    // only when the event loop runs. Hence the wait for the pointer to turn null.
    EXPECT_EQ(tessalib::CurrentBalloon(), nullptr);
    EXPECT_TRUE(balloon.isNull() || !balloon->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return balloon.isNull(); }, 1000));
    DoCloseBalloon(); // none open
    EXPECT_EQ(tessalib::CurrentBalloon(), nullptr);
}

TEST_F(TessalibBalloon, TimeOutClosesIt)
{
    // The title is left out because only the timing matters, and 50 ms keeps the test short.
    popup(QStringLiteral("很快消失"), nullptr, screenArea().center(), 50);
    QPointer<TBalloonTipForm> balloon = tessalib::CurrentBalloon();
    ASSERT_FALSE(balloon.isNull());
    EXPECT_GT(balloon->remainingTime(), 0);
    EXPECT_LE(balloon->remainingTime(), 50);
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return balloon.isNull(); }, 2000));
    // The clock starts only after the popup has been made and checked, so part of the 50 ms has
    // already passed. A limit of 40 allows for that and still catches a balloon that closes at
    // once.
    EXPECT_GE(clock.elapsed(), 40);
    EXPECT_EQ(tessalib::CurrentBalloon(), nullptr);
}

TEST_F(TessalibBalloon, DefaultTimeOutIsRunningAndNoTimeOutStays)
{
    popup(QStringLiteral("五秒"), "标题", screenArea().center());
    ASSERT_NE(tessalib::CurrentBalloon(), nullptr);
    // The helper passes 5000 ms by default. The lower limit leaves a second for a slow machine
    // between the popup and this line.
    EXPECT_GT(tessalib::CurrentBalloon()->remainingTime(), 4000);
    EXPECT_LE(tessalib::CurrentBalloon()->remainingTime(), 5000);
    popup(QStringLiteral("不消失"), "标题", screenArea().center(), 0);
    ASSERT_NE(tessalib::CurrentBalloon(), nullptr);
    // A time-out of 0 means the balloon stays until it is closed, and -1 reports that no timer is
    // running. The balloon before it had a running timer, so this also shows that the old time-out
    // is not inherited.
    EXPECT_EQ(tessalib::CurrentBalloon()->remainingTime(), -1);
}

TEST_F(TessalibBalloon, SecondPopupReplacesTheFirst)
{
    popup(QStringLiteral("第一个"), "一", screenArea().center());
    QPointer<TBalloonTipForm> first = tessalib::CurrentBalloon();
    popup(QStringLiteral("第二个"), "二", screenArea().center());
    ASSERT_NE(tessalib::CurrentBalloon(), nullptr);
    // Must follow the check for null: if the first balloon is already deleted its pointer is null,
    // and only a non-null current balloon makes the comparison mean something.
    EXPECT_NE(tessalib::CurrentBalloon(), first.data());
    EXPECT_EQ(tessalib::CurrentBalloon()->text(), QStringLiteral("第二个"));
    EXPECT_TRUE(first.isNull() || !first->isVisible());
}

TEST_F(TessalibBalloon, PlainTextBalloonHasNeitherTitleNorIcon)
{
    // A kind of 2 is passed, yet no icon may appear: without a title the balloon shows its text
    // alone.
    popup(QStringLiteral("只有文字"), nullptr, screenArea().center(), 5000, 2);
    TBalloonTipForm* balloon = tessalib::CurrentBalloon();
    ASSERT_NE(balloon, nullptr);
    EXPECT_FALSE(findByName<QLabel>(balloon, "lblTitle")->isVisible());
    EXPECT_FALSE(findByName<QLabel>(balloon, "lblIcon")->isVisible());
    EXPECT_TRUE(findByName<QLabel>(balloon, "lblText")->isVisible());
    EXPECT_EQ(balloon->text(), QStringLiteral("只有文字"));
}

TEST_F(TessalibBalloon, NothingToShowShowsNothing)
{
    // An older balloon is put up first, so the check also proves that a call with nothing to show
    // removes what was there. The rectangle and block pointers are null as well, and the call has
    // to cope with that.
    popup(QStringLiteral("旧"), "旧", screenArea().center());
    DoPopupBalloon(nullptr, nullptr, 10, 10, nullptr, 0, 5000, nullptr, 0, 1);
    EXPECT_EQ(tessalib::CurrentBalloon(), nullptr);
}

TEST_F(TessalibBalloon, ClickClosesItOnlyWithTheFlag)
{
    struct Case
    {
        const char* what;
        quint8 flag;
        bool closes;
    };
    const Case cases[] = {{"flag set", 1, true}, {"flag clear", 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        popup(QStringLiteral("点我"), "标题", screenArea().center(), 5000, 0, c.flag);
        QPointer<TBalloonTipForm> balloon = tessalib::CurrentBalloon();
        ASSERT_FALSE(balloon.isNull());
        // The click goes to the middle of the balloon and is delivered directly to the widget, so
        // its effect can be checked on the next line.
        QTest::mouseClick(balloon, Qt::LeftButton, {}, QPoint(balloon->width() / 2, balloon->height() / 2));
        // With the flag clear the balloon must survive the click, and TearDown or the next popup
        // removes it.
        EXPECT_EQ(balloon.isNull() || !balloon->isVisible(), c.closes);
    }
}

TEST_F(TessalibBalloon, KeepsTheCallersRectangleAndValue)
{
    const QByteArray text = gbk::fromUnicode(QStringLiteral("矩形"));
    // Given as edges, not as a size: the width is 110 - 10 = 100 and the height 45 - 20 = 25,
    // which is the QRect expected below.
    const qint32 rect[4] = {10, 20, 110, 45}; // left, top, right, bottom
    DoPopupBalloon(text.constData(), nullptr, 50, 50, rect, 42, 5000, nullptr, 0, 1);
    ASSERT_NE(tessalib::CurrentBalloon(), nullptr);
    EXPECT_EQ(tessalib::CurrentBalloon()->options().rect, QRect(10, 20, 100, 25));
    EXPECT_EQ(tessalib::CurrentBalloon()->options().value, 42);
}

// ---------------------------------------------------------------- skin

class TessalibSkin : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    // Clears the application folder and then the scheme, so values read from this test's files do
    // not reach later tests.
    void TearDown() override
    {
        tessalib::SetAppPath(QString());
        tessalib::SetSkinScheme(QString());
    }
    QTemporaryDir dir;
};

// The full set of values a skin provides, in the order the rows below list them, so each case
// checks the whole skin and not only the keys it sets.
struct SkinValues
{
    QString scheme;
    int charSet, size;
    // Colours are single numbers with red in the lowest byte: 0x112233 means red 0x33, green 0x22,
    // blue 0x11. This is the reverse of the usual RGB order.
    qint32 fontColor, backColor;
    QString titleImg;
    bool stretch;
    QString logoImg;
    qint32 titleColor, bottomColor;
};

// Uses expectations that do not stop at the first mismatch, so one run reports all the values that
// differ.
void expectSkin(const SkinValues& v)
{
    EXPECT_EQ(qvSysSkinScheme(), v.scheme);
    EXPECT_EQ(giSysFontCharSet(), v.charSet);
    EXPECT_EQ(giSysFontSize(), v.size);
    EXPECT_EQ(gclSysFontColor(), v.fontColor);
    EXPECT_EQ(gclModuleBackColor(), v.backColor);
    EXPECT_EQ(gclFormTitleBarBackImg(), v.titleImg);
    EXPECT_EQ(gclFormTitleBarBackImgStretch(), v.stretch);
    EXPECT_EQ(gclFormTitleBarLogImg(), v.logoImg);
    EXPECT_EQ(gclFormTitleFontColor(), v.titleColor);
    EXPECT_EQ(gclFormBottomBarColor(), v.bottomColor);
}

// The values in force when no file supplies usable ones. The module background 16118255 is
// 0xF5F1EF, that is red 0xEF, green 0xF1, blue 0xF5; the bottom bar's 16249840 is 0xF7F3F0.
const SkinValues kDefaults{
    QStringLiteral("Default"), 134, 9, 0x333333, 16118255, QString(), true, QString(), 0xFFFFFF, 16249840};

TEST_F(TessalibSkin, DefaultsWithoutSkinFile)
{
    // A missing file is reported as false, but every value can still be read and gives its
    // default.
    EXPECT_FALSE(tessalib::SetSkinFile(dir.filePath(QStringLiteral("missing.ini"))));
    expectSkin(kDefaults);
    EXPECT_EQ(tessalib::SkinFontName(), QStringLiteral("微软雅黑"));
}

TEST_F(TessalibSkin, ValuesFromSkinFile)
{
    // Each case is written to partial.ini, so a file that gives no Name takes partial as its
    // scheme; all other values stay at their defaults.
    SkinValues partialDefaults = kDefaults;
    partialDefaults.scheme = QStringLiteral("partial"); // the file's name when it gives none
    struct Case
    {
        const char* what;
        QByteArray content;
        SkinValues expected;
    };
    // Numbers may be decimal, or hexadecimal with $ or 0x. $FF00000F does not fit a positive
    // qint32 and is kept by its bits, as -16777201. A value that cannot be used, such as a charset
    // of 300 or a colour called red, costs only its own key, and an empty file is still a valid
    // skin.
    const Case cases[] = {
        {"every key",
         "[Skin]\nName=Blue\nFontCharSet=1\nFontSize=12\nFontColor=$00112233\nModuleBackColor=15790320\n"
         "FormTitleBarBackImg=Skin/Blue/title.png\nFormTitleBarBackImgStretch=0\n"
         "FormTitleBarLogImg=Skin/Blue/logo.png\n"
         "FormTitleFontColor=0x00ABCDEF\nFormBottomBarColor=$FF00000F\n",
         {QStringLiteral("Blue"), 1, 12, 0x112233, 15790320, QStringLiteral("Skin/Blue/title.png"), false,
          QStringLiteral("Skin/Blue/logo.png"), 0xABCDEF, static_cast<qint32>(0xFF00000F)}},
        {"unusable values keep the defaults",
         "[Skin]\nFontCharSet=300\nFontSize=abc\nFontColor=red\nModuleBackColor=$XYZ\n"
         "FormTitleBarBackImgStretch=maybe\n",
         partialDefaults},
        {"empty file", "", partialDefaults},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString file = dir.filePath(QStringLiteral("partial.ini"));
        // The same file is rewritten for every case. The second case expects defaults right after
        // the first has set everything, so loading must start from the defaults and not from the
        // previous skin.
        writeFile(file, c.content);
        ASSERT_TRUE(tessalib::SetSkinFile(file));
        expectSkin(c.expected);
    }
}

TEST_F(TessalibSkin, ReloadReadsTheChangedFile)
{
    const QString file = dir.filePath(QStringLiteral("live.ini"));
    writeFile(file, "[Skin]\nFontSize=10\n");
    ASSERT_TRUE(tessalib::SetSkinFile(file));
    EXPECT_EQ(giSysFontSize(), 10);
    writeFile(file, "[Skin]\nFontSize=14\n");
    // Reading a value does not look at the file again, so an edited skin takes effect as a whole
    // at the reload and not key by key.
    EXPECT_EQ(giSysFontSize(), 10) << "values hold until the host reloads";
    EXPECT_TRUE(tessalib::ReloadSkin());
    EXPECT_EQ(giSysFontSize(), 14);
}

TEST_F(TessalibSkin, SchemeFileInTheApplicationFolder)
{
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Skin")));
    // A scheme's name is also its file name: Green is looked up as Skin/Green.ini below the
    // application folder. The title colour 65280 is 0x00FF00, given in decimal.
    writeFile(dir.filePath(QStringLiteral("Skin/Green.ini")), "[Skin]\nFontSize=11\nFormTitleFontColor=65280\n");
    tessalib::SetAppPath(dir.path());
    EXPECT_TRUE(tessalib::SetSkinScheme(QStringLiteral("Green")));
    EXPECT_EQ(qvSysSkinScheme(), QStringLiteral("Green"));
    EXPECT_EQ(giSysFontSize(), 11);
    EXPECT_EQ(gclFormTitleFontColor(), 65280);
    // The call answers false as there is no such file, but the name is taken over all the same and
    // the values go back to the defaults: the font size drops from 11 to 9 instead of staying with
    // Green.
    EXPECT_FALSE(tessalib::SetSkinScheme(QStringLiteral("Absent")));
    EXPECT_EQ(qvSysSkinScheme(), QStringLiteral("Absent"));
    EXPECT_EQ(giSysFontSize(), 9);
}

TEST_F(TessalibSkin, SkinSchemeCtrlsReachesChildrenThatFollowTheirParent)
{
    const QString file = dir.filePath(QStringLiteral("ctrls.ini"));
    writeFile(file,
              "[Skin]\nFontName=WenQuanYi Micro Hei\nFontSize=12\nFontColor=$00112233\nModuleBackColor=$00F0E0D0\n");
    ASSERT_TRUE(tessalib::SetSkinFile(file));

    QWidget form;
    auto* plain = new QLabel(QStringLiteral("普通"), &form);
    auto* own = new QLabel(QStringLiteral("标题"), &form);
    // Qt remembers which font and palette attributes were set on a widget itself and lets only the
    // others follow the parent. This label sets its family, size, weight and text colour, so the
    // skin applied to the form must not replace them.
    QFont titleFont(QStringLiteral("微软雅黑"));
    titleFont.setPixelSize(15);
    titleFont.setBold(true);
    own->setFont(titleFont);
    QPalette white = own->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    own->setPalette(white);
    // Taken before the skin is applied, to compare with afterwards.
    const QColor disabledBefore = plain->palette().color(QPalette::Disabled, QPalette::WindowText);

    SetSkinSchemeCtrls(nullptr); // harmless
    SetSkinSchemeCtrls(&form);

    EXPECT_EQ(plain->font().family(), QStringLiteral("WenQuanYi Micro Hei"));
    EXPECT_EQ(plain->font().pointSize(), 12);
    // The file's $00112233 has red in its lowest byte, so it becomes QColor(0x33, 0x22, 0x11). The
    // background $00F0E0D0 is turned round in the same way.
    EXPECT_EQ(plain->palette().color(QPalette::Active, QPalette::WindowText), QColor(0x33, 0x22, 0x11));
    // The skin's text colour must not reach the disabled state, or a disabled control would look
    // like an enabled one.
    EXPECT_EQ(plain->palette().color(QPalette::Disabled, QPalette::WindowText), disabledBefore);
    EXPECT_EQ(form.palette().color(QPalette::Window), QColor(0xD0, 0xE0, 0xF0));
    EXPECT_EQ(own->font().pixelSize(), 15) << "a control with its own font keeps it";
    EXPECT_TRUE(own->font().bold());
    EXPECT_EQ(own->palette().color(QPalette::WindowText), QColor(Qt::white));
}

} // namespace
