#include "host/services/TDebugger.h"
#include "host/services/TGlobalAccess.h"
#include "host/services/THostServices.h"
#include "host/services/config/TAppEnvironment.h"
#include "host/services/config/TSysConfig.h"
#include "host/services/config/TUserConfig.h"
#include "host/services/files/TCommonFunctions.h"
#include "host/services/files/THostKey.h"
#include "host/services/store/TDBAccess.h"
#include "shell/intf/TessalibIntf.h"

#include "tests/common/TestSupport.h"
#include "tests/host/QvHostRun.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using testsupport::fileMode;
using testsupport::OpenUmask;

void setMode(const QString& path, mode_t mode)
{
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0) << path.toStdString();
}

// Every folder and file below root (root included), relative to it, with its rights.
struct TEntry
{
    QString name;
    bool folder;
    int mode;
};

std::vector<TEntry> entriesBelow(const QString& root)
{
    std::vector<TEntry> entries{{QStringLiteral("."), true, fileMode(root)}};
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (it.fileInfo().isSymLink())
            continue;
        entries.push_back({QDir(root).relativeFilePath(path), it.fileInfo().isDir(), fileMode(path)});
    }
    return entries;
}

// Folders 0700 and files 0600, nothing else; names the entries that are not.
void expectOwnerOnly(const QString& root)
{
    for (const TEntry& e : entriesBelow(root)) {
        const int expected = e.folder ? 0700 : 0600;
        EXPECT_EQ(e.mode, expected) << e.name.toStdString() << " is " << std::oct << e.mode;
    }
}

QStringList namesBelow(const QString& root)
{
    QStringList names;
    for (const TEntry& e : entriesBelow(root))
        names << e.name;
    return names;
}

QStringList logLinesContaining(const QString& logFile, const QString& text)
{
    QFile f(logFile);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList found;
    for (const QString& line : QString::fromUtf8(f.readAll()).split(u'\n'))
        if (line.contains(text))
            found << line;
    return found;
}

const QString tightenedLine = QStringLiteral("对其他用户开放");

// One session that touches every kind of file the host keeps: database, INI files of the
// services and of the framework library, log, key, work and temporary files.
void runSession(const QString& dataFolder)
{
    auto& host = THostServices::instance();
    host.Reset();
    host.Configure(dataFolder);
    auto access = host.GlobalAccess();
    ASSERT_TRUE(access->DBAccess()->connection()->isOpen());
    access->UserConfig()->WriteString(QStringLiteral("XNCJ"), QStringLiteral("ClickEnter"), QStringLiteral("1"));
    ASSERT_TRUE(access->SysConfig()->SetValue(QStringLiteral("GetMaxCompanyCount"), 3));
    access->AppEnvironment()->WriteCompanySetting(QStringLiteral("A1"), QStringLiteral("Name"), QStringLiteral("v"));
    ASSERT_FALSE(access->HostKey()->Text().isEmpty()) << access->HostKey()->lastError().toStdString();
    host.Debugger()->LogError(QStringLiteral("[DataFolderTest] one line"), QString(), 0);
    const QString work = access->AppEnvironment()->GetWorkDir() + QStringLiteral("Sub/result.txt");
    const QString key = access->HostKey()->Text();
    tessalib::SetDataFolder(dataFolder);
    ASSERT_TRUE(
        tessalib::SetUserConfigParam(QStringLiteral("RunParameter"), QStringLiteral("SysIME"), QStringLiteral("x")));
    tessalib::SetDataFolder(QString());
    const QString plain = access->CommonFunctions()->GetTempSubDir() + QStringLiteral("plain.txt");
    {
        QFile f(plain);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("company data");
    }
    ASSERT_TRUE(access->CommonFunctions()->EncryptFile(plain, work, key, 1))
        << access->CommonFunctions()->lastError().toStdString();
    QFile::remove(plain);
    host.Reset();
}

} // namespace

TEST(HostDataFolder, EverythingTheHostMakesIsForItsUserOnlyWhateverTheUmask)
{
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("new/qvhost"));
    {
        OpenUmask open;
        runSession(data);
    }
    const QStringList names = namesBelow(data);
    for (const char* name :
         {"qvhost.db", "qvhost.log", "host.key", "Config", "Config/UserConfig.ini", "Config/SysConfig.ini",
          "Config/CompanySettings.ini", "UserConfig.ini", "Work", "Work/Sub/result.txt", "Temp"})
        EXPECT_TRUE(names.contains(QLatin1String(name))) << name << " was not made: " << names.join(u' ').toStdString();
    expectOwnerOnly(data);
    // The missing parent was made by the host as well.
    EXPECT_EQ(fileMode(dir.filePath(QStringLiteral("new"))), 0700);
    EXPECT_TRUE(logLinesContaining(data + QStringLiteral("/qvhost.log"), tightenedLine).isEmpty())
        << "a folder the host made itself was reported as open";
}

TEST(HostDataFolder, AFolderOpenToOthersIsClosedAtStartWithALogLine)
{
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("qvhost"));
    runSession(data);
    // As an older host left it: folders 0755, files 0644.
    for (const TEntry& e : entriesBelow(data))
        setMode(QDir(data).filePath(e.name), e.folder ? 0755 : 0644);
    // What a link points at is not the host's to change.
    const QString outside = dir.filePath(QStringLiteral("outside.txt"));
    {
        QFile f(outside);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    setMode(outside, 0644);
    ASSERT_TRUE(QFile::link(outside, data + QStringLiteral("/Work/link.txt")));
    const int opened = int(entriesBelow(data).size());

    auto& host = THostServices::instance();
    host.Reset();
    host.Configure(data);
    host.Factory();
    expectOwnerOnly(data);
    EXPECT_EQ(fileMode(outside), 0644);
    const QStringList lines = logLinesContaining(host.LogFile(), tightenedLine);
    ASSERT_EQ(lines.size(), 1) << "no line tells of the closed folder";
    EXPECT_TRUE(lines[0].contains(QDir::toNativeSeparators(data))) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].contains(QString::number(opened))) << lines[0].toStdString();

    // Closed once, it is not reported again.
    host.Reset();
    host.Configure(data);
    host.Factory();
    EXPECT_EQ(logLinesContaining(host.LogFile(), tightenedLine).size(), 1);
    host.Reset();
}

TEST(HostDataFolder, QvhostStartsOnAPrivateFolderAndClosesAnOpenOne)
{
    const QString qvhost = QDir(testsupport::binaryDir()).filePath(QStringLiteral("qvhost"));
    QTemporaryDir dir;
    const QString fresh = dir.filePath(QStringLiteral("fresh/qvhost"));
    const QString old = dir.filePath(QStringLiteral("old"));
    runSession(old);
    for (const TEntry& e : entriesBelow(old))
        setMode(QDir(old).filePath(e.name), e.folder ? 0755 : 0644);

    OpenUmask open;
    for (const QString& data : {fresh, old}) {
        SCOPED_TRACE(data.toStdString());
        QProcess run;
        run.start(qvhost, {QStringLiteral("--data"), data, QStringLiteral("--quit-after"), QStringLiteral("0")});
        ASSERT_TRUE(run.waitForFinished(60000));
        EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
        EXPECT_TRUE(QFileInfo(data).isDir());
        expectOwnerOnly(data);
    }
    EXPECT_EQ(fileMode(dir.filePath(QStringLiteral("fresh"))), 0700);
    EXPECT_EQ(logLinesContaining(old + QStringLiteral("/qvhost.log"), tightenedLine).size(), 1);
}

namespace {

// A new user: the welcome picture, then the wizard's five steps with the offered answers.
constexpr const char16_t* kWizard = u"type edtNSRSBH 110105600037341\n"
                                    u"type edtQRNSRSBH 110105600037341\n"
                                    u"click btnNext\n"
                                    u"click btnNext\n"
                                    u"type edt_XM 张三\n"
                                    u"type edt_SJ 13800138000\n"
                                    u"click btnNext\n"
                                    u"click btnNext\n"
                                    u"click btnNext\n"
                                    u"idle\n"
                                    u"menu 退出\n";

// The next start with the real-name log-in: the QR page's 手机端下载 shows the app's code, written
// as ewm.bmp; then the account log-in against taxsim and the company entered from the company view.
constexpr const char16_t* kDownloadForm = u"click imgLogin\n"
                                          u"click lblDownloadApp\n"
                                          u"close\n"
                                          u"click imgLogin\n"
                                          u"type edtAccount zjuser01\n"
                                          u"type edtPassword Zj-2026-pass\n"
                                          u"click btnStatic\n"
                                          u"cell VSTMain 0 8\n"
                                          u"idle\n"
                                          u"menu 退出\n";

QStringList filesNamed(const QString& folder, const QString& pattern)
{
    return QDir(folder).entryList({pattern}, QDir::Files);
}

} // namespace

// Every start closes what an earlier one left open, so the rights are looked at after each run,
// before the next start could hide what the run wrote.
TEST(HostDataFolder, QvhostRunsUnderAnOpenUmaskLeaveOnlyFilesAndFoldersOfTheirUser)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString data = dir.filePath(QStringLiteral("data"));
    const QString work = data + QStringLiteral("/Work");
    OpenUmask open;

    const qvhosttest::TRun wizard = qvhosttest::runScript(dir.path(), QString::fromUtf16(kWizard));
    ASSERT_EQ(wizard.exitCode, 0) << wizard.errors.toStdString();
    expectOwnerOnly(data);

    const qvhosttest::TRun download = qvhosttest::runScript(dir.path(), QString::fromUtf16(kDownloadForm),
                                                            {QStringLiteral("--login-mode"), QStringLiteral("1")});
    ASSERT_EQ(download.exitCode, 0) << download.errors.toStdString();
    ASSERT_TRUE(download.log.contains(QStringLiteral("LEAVE GenerateQRCode"))) << download.log.toStdString();
    EXPECT_TRUE(QFileInfo::exists(work + QStringLiteral("/ewm.bmp")));
    expectOwnerOnly(data);

    // Another program names a company the host does not have: its base data are asked for with
    // a 6002 request, and the reply archive is downloaded and unpacked.
    const QStringList external{QStringLiteral("--data"),
                               data,
                               QStringLiteral("--call-mode"),
                               QStringLiteral("1"),
                               QStringLiteral("--no-company-manager"),
                               QStringLiteral("--quit-after"),
                               QStringLiteral("0")};
    const QString log = data + QStringLiteral("/qvhost.log");
    const qvhosttest::TRun request = qvhosttest::runQvHost(
        external + QStringList{QStringLiteral("--nsrsbh"), QStringLiteral("91110105MA00B7N85B")}, log);
    ASSERT_EQ(request.exitCode, 0) << request.errors.toStdString();
    EXPECT_EQ(filesNamed(work, QStringLiteral("6002_91110105MA00B7N85B_*.xml")).size(), 1);
    expectOwnerOnly(data);

    // A Beijing ticket: the request is packed, enciphered and posted, the reply kept.
    const qvhosttest::TRun ticket =
        qvhosttest::runQvHost(external
                                  + QStringList{QStringLiteral("--region"), QStringLiteral("11"),
                                                QStringLiteral("--ticket"), QStringLiteral("BJ-TICKET-0001")},
                              log);
    ASSERT_EQ(ticket.exitCode, 0) << ticket.errors.toStdString();
    EXPECT_EQ(filesNamed(work, QStringLiteral("Response_6058_*.dat")).size(), 1);
    expectOwnerOnly(data);
}
