// The host's configuration files: what does not parse is set aside, never read or written over.
#include "tests/host/HostSession.h"

#include "tests/common/TestSupport.h"

#include "host/services/TDebugger.h"
#include "host/services/config/HostIni.h"
#include "host/services/config/TAppEnvironment.h"
#include "host/services/config/TSysConfig.h"
#include "host/services/config/TUserConfig.h"
#include "host/services/store/TPlatformManager.h"
#include "host/services/store/TSHCAManager.h"
#include "host/services/ui/TUIService.h"
#include "shell/intf/TessalibIntf.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRect>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using testsupport::readBytes;
using testsupport::writeBytes;

struct TIniBytes
{
    const char* label;
    QByteArray bytes;
    const char* reason; // a piece of damage()'s answer; null for a file that parses
};

void PrintTo(const TIniBytes& c, std::ostream* os)
{
    *os << c.label;
}

QByteArray bytes(const char* text, qsizetype size = -1)
{
    return size < 0 ? QByteArray(text) : QByteArray(text, size);
}

// Comment lines up to exactly size bytes.
QByteArray commentsOf(qsizetype size)
{
    QByteArray text;
    const QByteArray line(99, ';');
    while (text.size() + 100 <= size)
        text += line + '\n';
    text += QByteArray(size - text.size(), ';');
    return text;
}

const TIniBytes damagedFiles[] = {
    {"GarbageLine", bytes("[SysConfig]\nIsSBMMMode=true\nthis is no setting\nGetSSLOption=2\n"), "第3行既不是"},
    {"KeyWithoutEquals", bytes("[SysConfig]\nIsSBMMMode\n"), "第2行既不是"},
    {"EmptyKey", bytes("[SysConfig]\n=true\n"), "第2行既不是"},
    {"BlankKey", bytes("[SysConfig]\n \t =true\n"), "第2行既不是"},
    {"SectionNotClosed", bytes("[SysConfig\nIsSBMMMode=true\n"), "第1行既不是"},
    {"TextAfterTheSection", bytes("[SysConfig] old\nIsSBMMMode=true\n"), "第1行既不是"},
    {"GarbageAfterAByteOrderMark", bytes("\xEF\xBB\xBFgarbage\n"), "第1行既不是"},
    {"GarbageBetweenCRLines", bytes("[S]\rk=1\rgarbage\r"), "第3行既不是"},
    {"GarbageOnTheLastLineWithoutLineEnd", bytes("[S]\r\nk=1\r\nend"), "第3行既不是"},
    // "中文" as GBK writes it.
    {"GbkText", bytes("[XNCJ]\nName=\xD6\xD0\xCE\xC4\n"), "第2行含有不是UTF-8编码的字节"},
    {"GbkInAComment", bytes("[XNCJ]\nk=1\n; \xD6\xD0\xCE\xC4\n"), "第3行含有不是UTF-8编码的字节"},
    {"Latin1Text", bytes("k=caf\xE9\n"), "第1行含有不是UTF-8编码的字节"},
    {"Utf8CutShort", bytes("[S]\nk=\xE4\xB8\n"), "第2行含有不是UTF-8编码的字节"},
    {"Utf8Overlong", bytes("[S]\nk=\xC0\xAF\n"), "第2行含有不是UTF-8编码的字节"},
    {"Utf8OfASurrogate", bytes("[S]\nk=\xED\xA0\x80\n"), "第2行含有不是UTF-8编码的字节"},
    {"NulByte", bytes("[S]\nk=1\0x\n", 10), "第2行含有控制字符"},
    {"ControlCharacter", bytes("[S]\nk=\x01\n"), "第2行含有控制字符"},
    {"UnitSeparator", bytes("[S]\nk=\x1F\n"), "第2行含有控制字符"},
    {"OneByteTooLarge", commentsOf(hostini::MaxFileBytes + 1), "超过1048576字节"},
};

const TIniBytes cleanFiles[] = {
    {"Empty", bytes(""), nullptr},
    {"CommentsAndBlankLines", bytes("; a comment\n# another\n\n \t \n[S]\n  ; indented\n"), nullptr},
    {"KeyBeforeAnySection", bytes("k=1\n[S]\nj=2\n"), nullptr},
    {"BlanksAroundKeyAndValue", bytes("[S]\n  k \t=  v  \n"), nullptr},
    {"EmptyValue", bytes("[S]\nk=\n"), nullptr},
    {"ValueWithEqualsAndSemicolon", bytes("[S]\nk=a=b;c # d\n"), nullptr},
    {"ChineseInUtf8", bytes("[中文节]\n名称=北京星河数据科技有限公司\n"), nullptr},
    {"TabInAValue", bytes("[S]\nk=a\tb\n"), nullptr},
    // QSettings writes DEL and the C1 controls as they are.
    {"DeleteAndC1Controls", bytes("[S]\nk=\x7F\xC2\x80\xC2\x9F\n"), nullptr},
    {"CRLFLines", bytes("[S]\r\nk=1\r\nj=2\r\n"), nullptr},
    {"CRLines", bytes("[S]\rk=1\rj=2\r"), nullptr},
    {"ByteOrderMarkAndCRLF", bytes("\xEF\xBB\xBF[S]\r\nk=\xE4\xB8\xAD\r\n"), nullptr},
    {"NoLineEndAtTheEnd", bytes("[S]\nk=1"), nullptr},
    {"EmptySectionName", bytes("[]\nk=1\n"), nullptr},
    {"AsLargeAsAllowed", commentsOf(hostini::MaxFileBytes), nullptr},
};

class HostIniDamaged : public ::testing::TestWithParam<TIniBytes>
{
};

class HostIniClean : public ::testing::TestWithParam<TIniBytes>
{
};

// The files set aside beside file.
QStringList keptBeside(const QString& file)
{
    const QFileInfo info(file);
    return info.dir().entryList({info.fileName() + QStringLiteral(".damaged-*")}, QDir::Files, QDir::Name);
}

// The time in a set-aside name, to the second.
QDateTime timeInName(const QString& name)
{
    const auto m = QRegularExpression(QStringLiteral("\\.damaged-(\\d{8}-\\d{6})(-\\d+)?$")).match(name);
    return m.hasMatch() ? QDateTime::fromString(m.captured(1), QStringLiteral("yyyyMMdd-HHmmss")) : QDateTime();
}

QDateTime nowToTheSecond()
{
    QDateTime now = QDateTime::currentDateTime();
    return now.addMSecs(-now.time().msec());
}

} // namespace

TEST_P(HostIniDamaged, DoesNotParseAndSaysWhichLine)
{
    const QString reason = hostini::damage(GetParam().bytes);
    EXPECT_TRUE(reason.contains(QString::fromUtf8(GetParam().reason))) << reason.toStdString();
}

// Set aside whole: the bytes that could not be read are all still there, under a name with the
// time, and the file's own name is free for the defaults.
TEST_P(HostIniDamaged, IsSetAsideWithTheTimeInItsNameAndItsBytesKept)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("SysConfig.ini"));
    writeBytes(file, GetParam().bytes);
    const QDateTime before = nowToTheSecond();
    hostini::TDamagedFile found;
    ASSERT_TRUE(hostini::setAsideIfDamaged(file, &found));
    const QDateTime after = QDateTime::currentDateTime();
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_EQ(found.fileName, file);
    EXPECT_FALSE(found.reason.isEmpty());
    ASSERT_EQ(keptBeside(file), QStringList{QFileInfo(found.keptAs).fileName()});
    EXPECT_EQ(readBytes(found.keptAs), GetParam().bytes);
    const QDateTime stamp = timeInName(found.keptAs);
    EXPECT_TRUE(stamp.isValid() && stamp >= before && stamp <= after) << found.keptAs.toStdString();
    const QString message = hostini::damageMessage(found);
    EXPECT_TRUE(message.contains(QStringLiteral("配置文件%1已损坏").arg(file))) << message.toStdString();
    EXPECT_TRUE(message.contains(found.keptAs)) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("默认设置"))) << message.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Table, HostIniDamaged, ::testing::ValuesIn(damagedFiles),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_P(HostIniClean, ParsesAndStaysWhereItIs)
{
    EXPECT_EQ(hostini::damage(GetParam().bytes), QString());
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("UserConfig.ini"));
    writeBytes(file, GetParam().bytes);
    EXPECT_FALSE(hostini::setAsideIfDamaged(file));
    EXPECT_EQ(readBytes(file), GetParam().bytes);
    EXPECT_TRUE(keptBeside(file).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Table, HostIniClean, ::testing::ValuesIn(cleanFiles),
                         [](const auto& info) { return std::string(info.param.label); });

// Whatever QSettings itself writes is read back by the host: none of it may count as damaged.
TEST(HostIni, WhatQSettingsWritesParses)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("UserConfig.ini"));
    {
        QSettings ini(file, QSettings::IniFormat);
        ini.setValue(QStringLiteral("top"), 1);
        ini.setValue(QStringLiteral("S/text"), QStringLiteral("中文 ;#=\"x\" \\ end"));
        ini.setValue(QStringLiteral("S/list"), QStringList{QStringLiteral("a"), QStringLiteral("b,c")});
        ini.setValue(QStringLiteral("S/bytes"), QByteArray("\0\x01\xFF\n\r\x7F", 6));
        ini.setValue(QStringLiteral("S/lines"), QStringLiteral("line1\nline2\r\n\tend"));
        ini.setValue(QStringLiteral("S/control"), QString(QChar(1)) + QChar(0x1f) + QChar(0x7f) + QChar(0x9f));
        ini.setValue(QStringLiteral("S/blanks"), QStringLiteral("  spaced  "));
        ini.setValue(QStringLiteral("S/empty"), QString());
        ini.setValue(QStringLiteral("S/rect"), QRect(1, 2, 3, 4));
        ini.setValue(QStringLiteral("S/time"), QDateTime::currentDateTime());
        ini.setValue(QStringLiteral("段 名/键 名=;#"), 5);
        ini.sync();
        ASSERT_EQ(ini.status(), QSettings::NoError);
    }
    const QByteArray written = readBytes(file);
    EXPECT_EQ(hostini::damage(written), QString()) << written.toStdString();
}

TEST(HostIni, AMissingFileIsNoDamageAndAnUnreadableOneIsLeftAlone)
{
    QTemporaryDir dir;
    hostini::TDamagedFile found;
    EXPECT_FALSE(hostini::setAsideIfDamaged(dir.filePath(QStringLiteral("none.ini")), &found));
    EXPECT_TRUE(found.reason.isEmpty());
    // A folder of the name is no file to read.
    const QString folder = dir.filePath(QStringLiteral("SysConfig.ini"));
    ASSERT_TRUE(QDir().mkdir(folder));
    EXPECT_FALSE(hostini::setAsideIfDamaged(folder, &found));
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

// A named pipe of the name is set aside unread, as a damaged file is: reading it would wait for a
// writer.
TEST(HostIni, APipeOfTheNameIsSetAsideUnread)
{
    QTemporaryDir dir;
    const QString pipe = dir.filePath(QStringLiteral("UserConfig.ini"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    hostini::TDamagedFile found;
    EXPECT_TRUE(hostini::setAsideIfDamaged(pipe, &found));
    EXPECT_EQ(found.reason, QStringLiteral("不是普通文件"));
    EXPECT_FALSE(QFileInfo::exists(pipe));
    ASSERT_FALSE(found.keptAs.isEmpty());
    EXPECT_TRUE(QFileInfo(found.keptAs).exists() && !QFileInfo(found.keptAs).isFile()) << "the pipe, moved";
}

TEST(HostIni, ASecondDamagedFileInTheSameSecondKeepsTheFirstOneWhole)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("UserConfig.ini"));
    QStringList kept;
    // Three in a row: at least two of them share a second.
    for (const char* text : {"first\n", "second\n", "third\n"}) {
        writeBytes(file, text);
        hostini::TDamagedFile found;
        ASSERT_TRUE(hostini::setAsideIfDamaged(file, &found));
        EXPECT_EQ(readBytes(found.keptAs), QByteArray(text));
        kept << found.keptAs;
    }
    EXPECT_EQ(keptBeside(file).size(), 3);
    EXPECT_EQ(readBytes(kept[0]), QByteArray("first\n"));
    EXPECT_EQ(readBytes(kept[1]), QByteArray("second\n"));
}

namespace {

// One service's INI file: what a damaged copy of it holds, and how the service reads and writes.
struct TIniService
{
    const char* label;
    std::function<QString(TGlobalAccess&)> file;
    QByteArray damaged; // sets the value the read asks for, and holds a line that does not parse
    std::function<QString(TGlobalAccess&)> read;
    QString fallback; // what read answers without the file
    std::function<void(TGlobalAccess&)> write;
    const char* written; // what write stores, as its line in the new file
};

void PrintTo(const TIniService& c, std::ostream* os)
{
    *os << c.label;
}

const TIniService iniServices[] = {
    {"SysConfig", [](TGlobalAccess& a) { return a.SysConfig()->FileName(); },
     bytes("[SysConfig]\nIsMultiCompanyManage=false\nIsMultiCompanyManage false\n"),
     [](TGlobalAccess& a) {
         return a.SysConfig()->IsMultiCompanyManage() ? QStringLiteral("on") : QStringLiteral("off");
     },
     QStringLiteral("on"), [](TGlobalAccess& a) { a.SysConfig()->SetValue(QStringLiteral("GetSSLOption"), 2); },
     "GetSSLOption=2"},
    {"UserConfig", [](TGlobalAccess& a) { return a.UserConfig()->FileName(); },
     bytes("[PassWordWait]\nLoginWaitSecond=300\nLastWrongTime=\xD6\xD0\n"),
     [](TGlobalAccess& a) {
         return a.UserConfig()->ReadString(QStringLiteral("PassWordWait"), QStringLiteral("LoginWaitSecond"),
                                           QStringLiteral("0"));
     },
     QStringLiteral("0"),
     [](TGlobalAccess& a) {
         a.UserConfig()->WriteString(QStringLiteral("XNCJ"), QStringLiteral("ClickEnter"), QStringLiteral("1"));
     },
     "ClickEnter=1"},
    {"CompanySettings", [](TGlobalAccess& a) { return a.AppEnvironment()->CompanySettingsFile(); },
     bytes("[A1]\ncryptType=0013\n[A2\n"),
     [](TGlobalAccess& a) {
         return a.AppEnvironment()->ReadCompanySetting(QStringLiteral("A1"), QStringLiteral("cryptType"));
     },
     QString(),
     [](TGlobalAccess& a) {
         a.AppEnvironment()->WriteCompanySetting(QStringLiteral("A3"), QStringLiteral("cryptType"),
                                                 QStringLiteral("0006"));
     },
     "cryptType=0006"},
    {"Platform", [](TGlobalAccess& a) { return a.PlatformManager()->FileName(); },
     bytes("[Platform]\r\nRegionCode=31\r\n\x01\r\n"),
     [](TGlobalAccess& a) { return a.PlatformManager()->Value(QStringLiteral("RegionCode")).toString(); },
     QStringLiteral("00"), [](TGlobalAccess& a) { a.PlatformManager()->SetValue(QStringLiteral("ServicePort"), 8443); },
     "ServicePort=8443"},
};

class HostIniService : public HostSession, public ::testing::WithParamInterface<TIniService>
{
};

} // namespace

// At the first read of a damaged file its values are not taken, it is set aside and the user is
// told through the message service; the next write makes a file of its own beside it.
TEST_P(HostIniService, ADamagedFileIsSetAsideAtTheFirstReadAndTheDefaultsHold)
{
    const TIniService& c = GetParam();
    const QString file = c.file(*access);
    writeBytes(file, c.damaged);
    auto ui = access->UIService();
    ui->ClearMessages();
    EXPECT_EQ(c.read(*access), c.fallback);
    const QStringList kept = keptBeside(file);
    ASSERT_EQ(kept.size(), 1) << "the damaged file was not set aside";
    const QString keptAs = QFileInfo(file).dir().filePath(kept[0]);
    EXPECT_EQ(readBytes(keptAs), c.damaged);
    const QStringList messages = ui->MessageTexts();
    ASSERT_EQ(messages.size(), 1) << messages.join(u'\n').toStdString();
    EXPECT_TRUE(messages[0].contains(QStringLiteral("配置文件%1已损坏").arg(file))) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains(keptAs)) << messages[0].toStdString();
    QFile log(THostServices::instance().LogFile());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains(QStringLiteral("ERROR [THostServices] ") + messages[0]));

    c.write(*access);
    const QByteArray fresh = readBytes(file);
    EXPECT_TRUE(fresh.contains(c.written)) << fresh.toStdString();
    EXPECT_EQ(hostini::damage(fresh), QString());
    EXPECT_EQ(readBytes(keptAs), c.damaged);
    EXPECT_EQ(c.read(*access), c.fallback) << "nothing of the damaged file came back";
    EXPECT_EQ(ui->MessageTexts().size(), 1) << "told once";
}

INSTANTIATE_TEST_SUITE_P(Table, HostIniService, ::testing::ValuesIn(iniServices),
                         [](const auto& info) { return std::string(info.param.label); });

// Damaged before the host starts, each of its own INI files is set aside as its services start,
// before the framework library (which reads and writes some of them past the services) can touch
// them; the installation's files are only read and stay.
TEST(HostIniAtStart, TheHostsOwnFilesAreSetAsideBeforeAnythingReadsThem)
{
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("Config/"));
    const QByteArray damaged("[AutoDBSaveRestore]\nEnable=1\n\xD6\xD0\xCE\xC4\n");
    for (const QString& name : TAppEnvironment::HostIniFiles())
        writeBytes(config + name, damaged);
    // Read by the module's start-up in the installation's own encoding.
    const QByteArray shift("[KvShift]\nNeedShift=1\n; \xD6\xD0\xCE\xC4\n");
    writeBytes(config + QStringLiteral("KvShift.ini"), shift);

    auto& host = THostServices::instance();
    host.Reset();
    host.Configure(dir.path());
    const auto access = host.GlobalAccess();
    const QStringList notices = host.ConfigurationNotices();
    EXPECT_EQ(notices.size(), TAppEnvironment::HostIniFiles().size()) << notices.join(u'\n').toStdString();
    for (const QString& name : TAppEnvironment::HostIniFiles()) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_FALSE(QFileInfo::exists(config + name));
        const QStringList kept = keptBeside(config + name);
        ASSERT_EQ(kept.size(), 1);
        EXPECT_EQ(readBytes(config + kept[0]), damaged);
        EXPECT_EQ(notices.filter(QStringLiteral("配置文件%1已损坏").arg(config + name)).size(), 1);
    }
    EXPECT_EQ(readBytes(config + QStringLiteral("KvShift.ini")), shift);
    QFile log(host.LogFile());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(log.readAll()).count(QStringLiteral("ERROR [THostServices] 配置文件")),
              TAppEnvironment::HostIniFiles().size());
    // Told by the host program, not through the message service, which cannot be answered yet.
    EXPECT_TRUE(access->UIService()->MessageTexts().isEmpty());

    // The framework library now writes a file of its own.
    tessalib::SetHostConfigFile(config + QStringLiteral("HostConfig.ini"));
    ASSERT_TRUE(
        SetAutoDBSaveRestoreEx(QStringLiteral("Enable=0;HintWhenBak=1;BackupPath=;AutoDelete=0;SaveLastCnt=;")));
    EXPECT_EQ(hostini::damage(readBytes(config + QStringLiteral("HostConfig.ini"))), QString());
    tessalib::SetHostConfigFile(QString());
    host.Reset();
}

namespace {

using TAppEnvironmentHostFiles = HostSession;

} // namespace

// The list the start looks through holds every INI file the host rewrites in its config folder:
// those its services name, and the framework library's HostConfig.ini (qvhost names it) and the
// company library's CACheck.ini.
TEST_F(TAppEnvironmentHostFiles, NameEveryIniFileTheHostRewrites)
{
    const QString config = access->AppEnvironment()->GetConfigDir();
    QStringList used{access->SysConfig()->FileName(), access->UserConfig()->FileName(),
                     access->AppEnvironment()->CompanySettingsFile(), access->PlatformManager()->FileName(),
                     TSHCAManager::ConfigFileName(config)};
    for (QString& file : used) {
        EXPECT_TRUE(file.startsWith(config)) << file.toStdString();
        file = QFileInfo(file).fileName();
    }
    used << QStringLiteral("HostConfig.ini") << QStringLiteral("CACheck.ini");
    QStringList listed = TAppEnvironment::HostIniFiles();
    listed.sort();
    used.sort();
    EXPECT_EQ(listed, used);
}

namespace {

// Tells whether a file was opened, as the kernel reports it (opens in a row may be told as one).
class TOpenCounter
{
public:
    explicit TOpenCounter(const QString& fileName)
        : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (fd_ >= 0)
            inotify_add_watch(fd_, QFile::encodeName(fileName).constData(), IN_OPEN);
    }
    ~TOpenCounter()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    TOpenCounter(const TOpenCounter&) = delete;
    TOpenCounter& operator=(const TOpenCounter&) = delete;

    bool valid() const { return fd_ >= 0; }
    // The opens since the last call.
    int opens()
    {
        int count = 0;
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            if (n <= 0)
                return count;
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                count += (event->mask & IN_OPEN) ? 1 : 0;
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
    }

private:
    int fd_;
};

// A file last written an hour ago, as an installation's configuration usually is.
void settle(const QString& fileName)
{
    QFile f(fileName);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
}

class HostIniCache : public HostSession
{
};

} // namespace

// The system parameters are read from their file once, not at every call, for as long as the file
// stays as it was.
TEST_F(HostIniCache, ASettledFileIsReadOnceForEveryCall)
{
    const auto config = access->SysConfig();
    ASSERT_TRUE(config->SetValue(QStringLiteral("IsSpecialMode"), true));
    settle(config->FileName());
    TOpenCounter counter(config->FileName());
    ASSERT_TRUE(counter.valid());
    EXPECT_TRUE(config->IsSpecialMode());
    EXPECT_GE(counter.opens(), 1) << "read after it was written";
    for (int i = 0; i < 10; ++i) {
        EXPECT_TRUE(config->IsSpecialMode());
        EXPECT_TRUE(config->IsMultiCompanyManage());
    }
    EXPECT_EQ(counter.opens(), 0) << "the later calls read nothing";
}

// Whatever changes the file is seen by the next call: the host's own writes, an edit by hand
// that keeps the file's size, another file moved in its place, and the file taken away.
TEST_F(HostIniCache, EveryChangeOfTheFileIsSeenAtTheNextCall)
{
    const auto config = access->SysConfig();
    const QString file = config->FileName();
    struct Case
    {
        const char* name;
        std::function<void()> change;
        bool special; // IsSpecialMode after it
    };
    const Case cases[] = {
        {"the host sets it", [&] { ASSERT_TRUE(config->SetValue(QStringLiteral("IsSpecialMode"), true)); }, true},
        {"the host resets it", [&] { ASSERT_TRUE(config->ResetValue(QStringLiteral("IsSpecialMode"))); }, false},
        {"another object of the host writes it",
         [&] { ASSERT_TRUE(TSysConfig(access->AppEnvironment()).SetValue(QStringLiteral("IsSpecialMode"), true)); },
         true},
        {"an edit by hand", [&] { writeBytes(file, "[SysConfig]\nIsSpecialMode=false\n"); }, false},
        {"an edit by hand that keeps the size", [&] { writeBytes(file, "[SysConfig]\nIsSpecialMode=true \n"); }, true},
        {"another file moved over it",
         [&] {
             writeBytes(file + QStringLiteral(".new"), "[SysConfig]\nIsSpecialMode=0\n");
             ASSERT_TRUE(QFile::remove(file));
             ASSERT_TRUE(QFile::rename(file + QStringLiteral(".new"), file));
         },
         false},
        {"the file taken away after a true",
         [&] {
             ASSERT_TRUE(config->SetValue(QStringLiteral("IsSpecialMode"), true));
             settle(file);
             ASSERT_TRUE(config->IsSpecialMode());
             ASSERT_TRUE(QFile::remove(file));
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Read and kept before the change.
        if (QFile::exists(file))
            settle(file);
        config->IsSpecialMode();
        c.change();
        EXPECT_EQ(config->IsSpecialMode(), c.special);
        // A settled file keeps its value for the next calls too.
        if (QFile::exists(file))
            settle(file);
        EXPECT_EQ(config->IsSpecialMode(), c.special);
    }
}

// A file written moments ago is read again at every call: a change within the same tick of the
// file system's clock, keeping its size and place, would otherwise go unseen.
TEST_F(HostIniCache, AFileWrittenMomentsAgoIsReadEveryTime)
{
    const auto config = access->SysConfig();
    const QString file = config->FileName();
    writeBytes(file, "[SysConfig]\nIsSpecialMode=false\n");
    TOpenCounter counter(file);
    ASSERT_TRUE(counter.valid());
    for (int call = 0; call < 3; ++call) {
        EXPECT_FALSE(config->IsSpecialMode());
        EXPECT_GE(counter.opens(), 1) << "read at call " << call;
    }
}
