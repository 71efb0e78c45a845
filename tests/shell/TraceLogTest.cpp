#include "shell/TraceLog.h"
#include "shell/ModuleDates.h"
#include "shell/ModuleUtils.h"

#include "shell/Exception.h"

#include "host/services/TDebugger.h"
#include "host/services/THostServices.h"
#include "shell/ServiceLink.h"
#include "tests/common/TestHost.h"
#include "tests/common/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using testsupport::TestHost;

TEST(TraceLog, EnterLeaveAndLevelWriteOnlyWhileTracingIsOn)
{
    TestHost host;
    {
        TTraceScope trace("TCompanyMgr.LogIn");
        LogLevel("level line");
    }
    host.debugger()->setEnabled(false);
    const auto queriesBefore = host.debugger()->enabledQueries();
    LogEnter("Hidden.Enter");
    LogLeave("Hidden.Leave");
    LogLevel("hidden level line");
    EXPECT_EQ(host.debugger()->enabledQueries() - queriesBefore, 0) << "with tracing off the host's switch answers";
    // Errors are not gated by the enabled test.
    LogError(QStringLiteral("[TCompanyMgr.LogIn]登录失败"));

    EXPECT_EQ(
        host.logLines(),
        (QStringList{QStringLiteral("ENTER TCompanyMgr.LogIn"), QStringLiteral("LEVEL0 level line"),
                     QStringLiteral("LEAVE TCompanyMgr.LogIn"), QStringLiteral("ERROR [TCompanyMgr.LogIn]登录失败")}));
}

TEST(TraceLog, ErrorsRouteByTheirFirstCharacter)
{
    TestHost host;
    LogError(QStringLiteral("[ShowInitSubApp_CM]初始化失败"));
    LogError(QStringLiteral("Error"));
    LogError(QString(), QString(), 7);
    LogError(QStringLiteral("中文错误"));
    EXPECT_EQ(host.logLines(),
              (QStringList{QStringLiteral("ERROR [ShowInitSubApp_CM]初始化失败"), QStringLiteral("ERRORA Error"),
                           QStringLiteral("ERRORA  (7)"), QStringLiteral("ERRORA 中文错误")}));
}

TEST(TraceLog, TracingSwitchedLaterOrAFactoryResetIsSeenByTheNextCall)
{
    TestHost host(false);
    auto& services = THostServices::instance();
    LogEnter("Off.First");
    LogEnter("Off.Second");
    host.debugger()->setEnabled(true);
    LogEnter("On.Switched");
    host.debugger()->setEnabled(false);
    LogLeave("Off.Third");

    // The host lets its factory go and traces with the next one, which the next call makes.
    services.Reset();
    services.Configure(host.dataFolder(), true);
    LogEnter("On.AfterReset");
    // Reset alone keeps the setting: the next factory traces again.
    services.Reset();
    LogLevel("level after reset");

    // And the other way: the next factory does not trace, so no call asks for it.
    services.Reset();
    services.Configure(host.dataFolder(), false);
    LogEnter("Off.AfterReset");
    EXPECT_EQ(host.debugger()->enabledQueries(), 0) << "a call with tracing off made or asked a debugger";
    LogError(QStringLiteral("[Errors.Always]written"));

    EXPECT_EQ(
        host.logLines(),
        (QStringList{QStringLiteral("ENTER On.Switched"), QStringLiteral("ENTER On.AfterReset"),
                     QStringLiteral("LEVEL0 level after reset"), QStringLiteral("ERROR [Errors.Always]written")}));
}

TEST(TraceLog, ADroppedLinkForgetsTheSwitchAndANewOneAsksAgain)
{
    TestHost host(true);
    LogEnter("Linked.First");
    ASSERT_NE(HostTraceSwitch(), nullptr) << "the first call keeps the host's switch";
    UnloadServiceLibrary();
    EXPECT_EQ(HostTraceSwitch(), nullptr);
    LogEnter("Unlinked.Skipped");
    LogError(QStringLiteral("[Unlinked.Error]skipped"));

    LinkServiceLibrary();
    EXPECT_EQ(HostTraceSwitch(), nullptr) << "loading alone asks the host nothing";
    const auto queries = host.debugger()->enabledQueries();
    LogLeave("Relinked.Leave");
    EXPECT_EQ(host.debugger()->enabledQueries() - queries, 1);
    EXPECT_NE(HostTraceSwitch(), nullptr);
    EXPECT_EQ(host.logLines(),
              (QStringList{QStringLiteral("ENTER Linked.First"), QStringLiteral("LEAVE Relinked.Leave")}));
}

TEST(TraceLog, WithoutTheHostLinkNothingIsWrittenOrRaised)
{
    testsupport::NoServiceLibrary unlinked;
    EXPECT_NO_THROW(LogEnter("A.B"));
    EXPECT_NO_THROW(LogError(QStringLiteral("[A.B]x")));
}

namespace {

struct DateCase
{
    const char* name;
    const char* text;
    int y, m, d, h, mi, s;
};

void PrintTo(const DateCase& c, std::ostream* os)
{
    *os << c.name;
}

const DateCase dateCases[] = {
    {"ChineseYearMonthDay", "2024年1月5日", 2024, 1, 5, 0, 0, 0},
    {"DotsWithTime", "2024.01.05 12:30:00", 2024, 1, 5, 12, 30, 0},
    {"Slashes", "2024/1/5", 2024, 1, 5, 0, 0, 0},
    {"EightDigits", "20240105", 2024, 1, 5, 0, 0, 0},
    {"ModuleFormat", "2024-1-5 08:05:09", 2024, 1, 5, 8, 5, 9},
    {"ThirdDashDropped", "2024-01-05-", 2024, 1, 5, 0, 0, 0},
    {"LeadingAndTrailingSpaces", "  2024-12-31  ", 2024, 12, 31, 0, 0, 0},
    {"HourAndMinuteOnly", "2024-2-29 23:59", 2024, 2, 29, 23, 59, 0},
};

class DateText : public ::testing::TestWithParam<DateCase>
{
};

} // namespace

TEST_P(DateText, Converts)
{
    TestHost host;
    const auto& c = GetParam();
    const QDateTime v = StrToDateTimeEx(QString::fromUtf8(c.text));
    EXPECT_EQ(v, QDateTime(QDate(c.y, c.m, c.d), QTime(c.h, c.mi, c.s))) << v.toString().toStdString();
    EXPECT_EQ(ParseDateText(QString::fromUtf8(c.text)), v);
}

INSTANTIATE_TEST_SUITE_P(Table, DateText, ::testing::ValuesIn(dateCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DateTextFailure, SevenDigitsFailAfterAllAttemptsAndAreLogged)
{
    TestHost host;
    EXPECT_THROW(StrToDateTimeEx(QStringLiteral("2024015")), Exception);
    EXPECT_THROW(StrToDateTimeEx(QStringLiteral("2024-02-30")), Exception);
    EXPECT_THROW(StrToDateTimeEx(QString()), Exception);
    // Eight characters but ten ANSI bytes: not an eight-digit date, so not 2 January.
    EXPECT_THROW(StrToDateTimeEx(QStringLiteral("2024年12月")), Exception);
    const QStringList lines = host.logLines();
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], QStringLiteral("ERRORA 2024015转为日期失败，当前日期格式：yyyy/M/d"));
}

TEST(DateTextFailure, ModuleTextRoundTrips)
{
    const QDateTime t(QDate(2026, 3, 7), QTime(9, 4, 2));
    EXPECT_EQ(DateTimeToModuleText(t), QStringLiteral("2026-3-7 09:04:02"));
    EXPECT_EQ(StrToDateTimeEx(DateTimeToModuleText(t)), t);
}

TEST(SmallUtilities, FormatQuotedQuotesTheMarkerAndEscapesQuotes)
{
    EXPECT_EQ(FormatQuoted(QStringLiteral("F = :Id"), {QStringLiteral("x")}, QStringLiteral(":ID")),
              QStringLiteral("F = 'x'"));
    EXPECT_EQ(FormatQuoted(QStringLiteral("A=:a and B=:A"), {QStringLiteral("1"), QStringLiteral("o'k")},
                           QStringLiteral(":a")),
              QStringLiteral("A='1' and B='o''k'"));
    EXPECT_EQ(FormatQuoted(QStringLiteral("100%% :v"), {QStringLiteral("x")}, QStringLiteral(":v")),
              QStringLiteral("100% 'x'"));
    EXPECT_THROW(FormatQuoted(QStringLiteral(":v :v"), {QStringLiteral("x")}, QStringLiteral(":v")), Exception);
}

TEST(SmallUtilities, SaveStringToFileReplacesWholeOrRaises)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("req.xml"));
    SaveStringToFile(QByteArray("first version, longer"), file);
    SaveStringToFile(QByteArray("\xc4\xe3\xba\xc3"), file);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("\xc4\xe3\xba\xc3"));
    EXPECT_THROW(SaveStringToFile(QByteArray("x"), dir.filePath(QStringLiteral("missing/sub/req.xml"))), Exception);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("missing/sub/req.xml"))));
}

// Request files carry taxpayer ids and tickets: the user's alone, a file they replace included.
TEST(SmallUtilities, SaveStringToFileWritesForTheUserAloneWhateverTheUmask)
{
    QTemporaryDir dir;
    testsupport::OpenUmask open;
    const QString fresh = dir.filePath(QStringLiteral("6002_91110108MA01C6QX2H_20270103.xml"));
    SaveStringToFile(QByteArray("<taxML/>"), fresh);
    EXPECT_EQ(testsupport::fileMode(fresh), 0600);
    const QString older = dir.filePath(QStringLiteral("TaxMLBw_BJDS_JY_6058_Request_V1.0.xml"));
    {
        QFile f(older);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                     | QFileDevice::ReadOther));
    }
    SaveStringToFile(QByteArray("<ticket/>"), older);
    EXPECT_EQ(testsupport::fileMode(older), 0600);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2) << "no temporary file is left";
}
