/*
 * Checks that user and system settings keep their values across a restart, refuse bad input and
 * cope with files edited or removed from outside. Every test reaches the settings through the
 * session's access object, and Restart() stands between a write and its read-back, so the value
 * has to come from the ini file. System parameters are driven by a table: a row's name is the key
 * for DefaultValue, SetValue and ResetValue, and its getter reads the same parameter through
 * ISysConfig.
 */
#include "tests/host/HostSession.h"

#include "host/services/TGlobalAccess.h"
#include "host/services/config/TAppEnvironment.h"
#include "host/services/config/TSysConfig.h"
#include "host/services/config/TUserConfig.h"

#include "shell/intf/HostIntf.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <gtest/gtest.h>

#include <functional>

namespace {

using TUserConfigTest = HostSession;
using TSysConfigTest = HostSession;

// other has to differ from fallback, or the check after SetValue would pass with nothing set:
// GetMaxCompanyCount goes from 0 to 5. name doubles as the generated test's name, so gtest wants
// it unique and made of letters, digits and underscores.
struct SysParamCase
{
    const char* name;
    // Wrapping the answer in a QVariant lets bool, int and string getters share one signature and
    // one comparison.
    std::function<QVariant(ISysConfig&)> get;
    QVariant fallback;
    QVariant other;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SysParamCase.
void PrintTo(const SysParamCase& c, std::ostream* os)
{
    *os << c.name;
}

const SysParamCase sysParamCases[] = {
    {"IsCACheckEnabled", [](ISysConfig& c) { return QVariant(c.IsCACheckEnabled()); }, false, true},
    {"ShowHousingFundCap", [](ISysConfig& c) { return QVariant(c.ShowHousingFundCap()); }, false, true},
    {"IsMultiCompanyManage", [](ISysConfig& c) { return QVariant(c.IsMultiCompanyManage()); }, true, false},
    {"GetLoginPasswordDefault", [](ISysConfig& c) { return QVariant(c.GetLoginPasswordDefault()); }, false, true},
    {"GetDeclareMode", [](ISysConfig& c) { return QVariant(c.GetDeclareMode()); }, 0, 2},
    {"IsSBMMMode", [](ISysConfig& c) { return QVariant(c.IsSBMMMode()); }, false, true},
    {"IsCompanyLimitOn", [](ISysConfig& c) { return QVariant(c.IsCompanyLimitOn()); }, false, true},
    {"GetMaxCompanyCount", [](ISysConfig& c) { return QVariant(c.GetMaxCompanyCount()); }, 0, 5},
    {"IsDBBackupStepEnabled", [](ISysConfig& c) { return QVariant(c.IsDBBackupStepEnabled()); }, true, false},
    {"IsSpecialMode", [](ISysConfig& c) { return QVariant(c.IsSpecialMode()); }, false, true},
    {"GetSSLOption", [](ISysConfig& c) { return QVariant(c.GetSSLOption()); }, 0, 3},
    {"GetWebBaseURL", [](ISysConfig& c) { return QVariant(c.GetWebBaseURL()); },
     QStringLiteral("http://127.0.0.1:8080"), QStringLiteral("http://127.0.0.1:39517")},
};

// HostSession already is a gtest fixture, so only the parameter interface is added; TestWithParam
// would bring in a second ::testing::Test base.
class TSysConfigParam : public HostSession, public ::testing::WithParamInterface<SysParamCase>
{
};

} // namespace

TEST_F(TUserConfigTest, RoundTripThroughItsIniFile)
{
    auto config = access->GetUserConfig();
    EXPECT_EQ(config->ReadString(QStringLiteral("SysConfig"), QStringLiteral("SHCARember12"), QStringLiteral("0")),
              QStringLiteral("0"));
    config->WriteString(QStringLiteral("SysConfig"), QStringLiteral("SHCARember12"), QStringLiteral("1"));
    config->WriteString(QStringLiteral("Login"), QStringLiteral("LastUser"), QStringLiteral("张三"));
    // Comma, semicolon and equals sign mean something in ini syntax, and QSettings reads an
    // unquoted comma as a list, so this value comes back whole only if it is escaped on writing.
    config->WriteString(QStringLiteral("Login"), QStringLiteral("Path"), QStringLiteral("a,b;c=d"));

    Restart();
    config = access->GetUserConfig();
    EXPECT_EQ(config->ReadString(QStringLiteral("SysConfig"), QStringLiteral("SHCARember12"), QString()),
              QStringLiteral("1"));
    EXPECT_EQ(config->ReadString(QStringLiteral("Login"), QStringLiteral("LastUser"), QString()),
              QStringLiteral("张三"));
    EXPECT_EQ(config->ReadString(QStringLiteral("Login"), QStringLiteral("Path"), QString()),
              QStringLiteral("a,b;c=d"));
    // Sections and keys as given: another case is another key.
    EXPECT_EQ(config->ReadString(QStringLiteral("sysconfig"), QStringLiteral("SHCARember12"), QStringLiteral("-")),
              QStringLiteral("-"));

    const QString file = QDir(dir.path()).filePath(QStringLiteral("Config/UserConfig.ini"));
    EXPECT_EQ(access->UserConfig()->FileName(), file);
    // A separate QSettings shows that the file is ordinary ini, readable without the host's own
    // class.
    QSettings ini(file, QSettings::IniFormat);
    EXPECT_EQ(ini.value(QStringLiteral("Login/LastUser")).toString(), QStringLiteral("张三"));
    QFile raw(file);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    // QSettings would decode an escaped name as well, so only the raw bytes show that the name is
    // stored as UTF-8.
    EXPECT_TRUE(raw.readAll().contains(QStringLiteral("张三").toUtf8()));
}

TEST_P(TSysConfigParam, AnswersItsDefaultThenTheHostsValue)
{
    const auto& c = GetParam();
    EXPECT_EQ(c.get(*access->GetSysConfig()), c.fallback);
    EXPECT_EQ(TSysConfig::DefaultValue(QString::fromLatin1(c.name)), c.fallback);
    ASSERT_TRUE(access->SysConfig()->SetValue(QString::fromLatin1(c.name), c.other));
    EXPECT_EQ(c.get(*access->GetSysConfig()), c.other);

    Restart();
    EXPECT_EQ(c.get(*access->GetSysConfig()), c.other) << "not kept in SysConfig.ini";
    // Done after the restart, so the reset has to take away a value that was kept in the file, not
    // just one set in this session.
    ASSERT_TRUE(access->SysConfig()->ResetValue(QString::fromLatin1(c.name)));
    EXPECT_EQ(c.get(*access->GetSysConfig()), c.fallback);
}

INSTANTIATE_TEST_SUITE_P(Table, TSysConfigParam, ::testing::ValuesIn(sysParamCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TSysConfigTest, TheTableCoversEveryParameter)
{
    // Only the numbers are compared: a new parameter without a row fails here, while a row with an
    // unknown name fails in the parameterised test, where SetValue refuses it.
    EXPECT_EQ(TSysConfig::Names().size(), static_cast<qsizetype>(std::size(sysParamCases)));
}

TEST_F(TSysConfigTest, UnknownNamesAndWrongTypesAreRefused)
{
    auto sys = access->SysConfig();
    EXPECT_FALSE(sys->SetValue(QStringLiteral("IsNoSuchMode"), true));
    EXPECT_FALSE(sys->SetValue(QStringLiteral("GetMaxCompanyCount"), QStringLiteral("many")));
    // The refused text must leave the parameter at its default.
    EXPECT_EQ(sys->GetMaxCompanyCount(), 0);
    EXPECT_FALSE(sys->Value(QStringLiteral("IsNoSuchMode")).isValid());
}

TEST_F(TSysConfigTest, AHandEditedFileIsReadAndNonsenseFallsBack)
{
    const QString file = access->SysConfig()->FileName();
    {
        // WriteOnly truncates, so these lines become the whole file. The block closes it, which
        // flushes the buffer before the settings are read.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[SysConfig]\nIsSBMMMode=true\nGetMaxCompanyCount=abc\nGetSSLOption=2\n");
    }
    auto sys = access->GetSysConfig();
    EXPECT_TRUE(sys->IsSBMMMode());
    // One unusable value falls back alone; the entries before and after it still count.
    EXPECT_EQ(sys->GetMaxCompanyCount(), 0);
    EXPECT_EQ(sys->GetSSLOption(), 2);
}

// A read does not make the config folder; a write made after the folder was removed makes it again
// and is read back, and a read after the next removal falls back to the default.
TEST_F(TSysConfigTest, AReadSeesTheConfigFolderRemovedAndMadeAgain)
{
    const QString folder = QFileInfo(access->SysConfig()->FileName()).absolutePath();
    ASSERT_TRUE(QDir(folder).removeRecursively());
    // This one object is kept through both removals and answers false, true, false, so its reads
    // have to follow the file and not an earlier answer.
    auto sys = access->GetSysConfig();
    EXPECT_FALSE(sys->IsSpecialMode());
    EXPECT_FALSE(QFileInfo::exists(folder));
    ASSERT_TRUE(access->SysConfig()->SetValue(QStringLiteral("IsSpecialMode"), true));
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_TRUE(sys->IsSpecialMode());
    ASSERT_TRUE(QDir(folder).removeRecursively());
    EXPECT_FALSE(sys->IsSpecialMode());
}

// The config folder the module is handed is there each time it asks, also after it was removed.
TEST_F(TSysConfigTest, TheConfigFolderHandedOutIsMadeAgainAfterItWasRemoved)
{
    const QString folder = access->AppEnvironment()->GetConfigDir();
    EXPECT_TRUE(QFileInfo(folder).isDir());
    ASSERT_TRUE(QDir(folder).removeRecursively());
    EXPECT_EQ(access->AppEnvironment()->GetConfigDir(), folder);
    EXPECT_TRUE(QFileInfo(folder).isDir());
    // Looks at the folder as made again: a plain mkdir under the common umask 022 would give 0755
    // and fail here.
    EXPECT_EQ(QFileInfo(folder).permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);
}
