#include "host/services/files/TCommonFunctions.h"

#include "host/services/files/TZipLibrary.h"

#include "host/services/THostServices.h"
#include "platform/Gbk.h"
#include "shell/intf/ExchangeLimits.h"
#include "tests/taxsim/HostileArchives.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <zip.h>

#include <list>
#include <ostream>

namespace {

class TCommonFunctionsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        THostServices::instance().Reset();
        THostServices::instance().Configure(dir.filePath(QStringLiteral("data")));
    }
    void TearDown() override { THostServices::instance().Reset(); }

    QString path(const QString& name) const { return dir.filePath(name); }

    static void writeFile(const QString& file, const QByteArray& data)
    {
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << file.toStdString();
        f.write(data);
    }
    static QByteArray readFile(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Every file below the folder, relative to it.
    static QStringList filesBelow(const QString& folder)
    {
        QStringList r;
        QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext())
            r.append(QDir(folder).relativeFilePath(it.next()));
        r.sort();
        return r;
    }

    // Every folder below the folder, relative to it.
    static QStringList foldersBelow(const QString& folder)
    {
        QStringList r;
        QDirIterator it(folder, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext())
            r.append(QDir(folder).relativeFilePath(it.next()));
        r.sort();
        return r;
    }

    // A zip file of the entries (a name ending in "/" is a folder), names stored as given.
    static void writeZip(const QString& file, const QList<std::pair<QByteArray, QByteArray>>& entries)
    {
        QFile::remove(file);
        int error = 0;
        zip_t* z = zip_open(QFile::encodeName(file).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        ASSERT_NE(z, nullptr);
        std::list<QByteArray> kept; // libzip reads the data only when the archive is closed
        for (const auto& [name, data] : entries) {
            if (name.endsWith('/')) {
                ASSERT_GE(zip_dir_add(z, name.constData(), ZIP_FL_ENC_RAW), 0);
                continue;
            }
            kept.push_back(data);
            zip_source_t* src =
                zip_source_buffer(z, kept.back().constData(), static_cast<zip_uint64_t>(data.size()), 0);
            ASSERT_GE(zip_file_add(z, name.constData(), src, ZIP_FL_ENC_RAW), 0);
        }
        ASSERT_EQ(zip_close(z), 0);
    }

    QTemporaryDir dir;
    TCommonFunctions fn{dir.filePath(QStringLiteral("data"))};
};

TEST_F(TCommonFunctionsTest, GetParamValueReadsTheHostFormat)
{
    struct Case
    {
        const char* params;
        const char* name;
        const char* expected;
    };
    const Case cases[] = {
        {"a=1;b=2;", "B", "2"},
        {"a=1;b=2;", "c", ""},
        {"a=;a=5", "a", "5"},
        {"a=5;a=7", "a", "5"},
        {"x=p&eq%q&lim%r", "x", "p=q;r"},
        {"x=p&EQ%q", "x", "p&EQ%q"},
        {"ExecuteType=1;returncode=1;", "executetype", "1"},
        {"noequals;k=v", "k", "v"},
        {"", "a", ""},
        {"a=1=2", "a", "1=2"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fn.GetParamValue(QString::fromUtf8(c.params), QString::fromUtf8(c.name)),
                  QString::fromUtf8(c.expected))
            << c.params << " / " << c.name;
    }
}

TEST_F(TCommonFunctionsTest, AddParamEncodesAndGetParamValueDecodes)
{
    QString params;
    fn.AddParam(params, QStringLiteral("SAVETYPE"), QStringLiteral("UPDATE"));
    fn.AddParam(params, QStringLiteral("Note"), QStringLiteral("a=b;c"));
    EXPECT_EQ(params, QStringLiteral("SAVETYPE=UPDATE;Note=a&eq%b&lim%c;"));
    EXPECT_EQ(fn.GetParamValue(params, QStringLiteral("note")), QStringLiteral("a=b;c"));
    EXPECT_EQ(fn.GetParamValue(params, QStringLiteral("savetype")), QStringLiteral("UPDATE"));

    QString unterminated = QStringLiteral("a=1");
    fn.AddParam(unterminated, QStringLiteral("b"), QStringLiteral("2"));
    EXPECT_EQ(unterminated, QStringLiteral("a=1;b=2;"));
}

TEST_F(TCommonFunctionsTest, MobileAndTaxpayerIdChecks)
{
    enum Check
    {
        Mobile,
        TaxpayerId
    };
    struct Case
    {
        Check check;
        const char* text;
        bool expected;
    };
    const Case cases[] = {
        {Mobile, "13800138000", true},
        {Mobile, "19912345678", true},
        {Mobile, "23800138000", false}, // not starting with 1
        {Mobile, "1380013800", false}, // 10 digits
        {Mobile, "138001380000", false}, // 12 digits
        {Mobile, "1380013800a", false},
        {Mobile, " 13800138000", false}, // the callers trim
        {Mobile, "", false},
        {TaxpayerId, "91350100M000100Y43", true}, // credit code, check character right
        {TaxpayerId, "914403001922038216", true},
        {TaxpayerId, "91110000600037341L", true},
        {TaxpayerId, "91350100M000100Y44", false}, // check character wrong
        {TaxpayerId, "91350100M000100Y4I", false}, // I is no code character
        {TaxpayerId, "11010519491231002X", true}, // identity number as taxpayer id
        {TaxpayerId, "110105194912310021", false}, // its check digit wrong
        {TaxpayerId, "110105600037341", true}, // 15 characters
        {TaxpayerId, "11010519491231002X01", true}, // 20 characters
        {TaxpayerId, "91350100m000100Y43", false}, // lower case
        {TaxpayerId, "9135010-M000100Y43", false},
        {TaxpayerId, "1101056000373411", false}, // 16 characters
        {TaxpayerId, "11010519491231002X012", false}, // 21 characters
        {TaxpayerId, "", false},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        const bool actual = c.check == Mobile ? fn.IsValidMobile(text) : fn.IsValidTaxpayerId(text);
        EXPECT_EQ(actual, c.expected) << (c.check == Mobile ? "mobile " : "taxpayer id ") << c.text;
    }
}

TEST_F(TCommonFunctionsTest, CreditCodeCheckCharacter)
{
    EXPECT_EQ(TCommonFunctions::creditCodeCheckChar(QStringLiteral("91350100M000100Y4")), QChar(u'3'));
    EXPECT_EQ(TCommonFunctions::creditCodeCheckChar(QStringLiteral("91110000600037341")), QChar(u'L'));
    EXPECT_TRUE(TCommonFunctions::creditCodeCheckChar(QStringLiteral("9111000060003734O")).isNull());
    EXPECT_TRUE(TCommonFunctions::creditCodeCheckChar(QStringLiteral("short")).isNull());
}

TEST_F(TCommonFunctionsTest, CompareNumberTextComparesAsNumbers)
{
    struct Case
    {
        const char* a;
        const char* b;
        int sign;
    };
    const Case cases[] = {
        {"2", "10", -1},    {"10", "2", 1},
        {"007", "7", 0},    {" 3 ", "3", 0},
        {"-5", "3", -1},    {"-5", "-30", 1},
        {"1.5", "1.25", 1}, {"123456789012345678901", "123456789012345678900", 1}, // beyond 64 bits, still exact
        {"9", "abc", -1}, // numbers before texts
        {"abc", "abd", -1}, {"", "", 0},
    };
    for (const Case& c : cases) {
        const int r = fn.CompareNumberText(QString::fromUtf8(c.a), QString::fromUtf8(c.b));
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " vs " << c.b;
    }
}

TEST_F(TCommonFunctionsTest, ReadIniStringReadsUtf8AndGbkFiles)
{
    const QString utf8File = path(QStringLiteral("utf8.ini"));
    writeFile(utf8File,
              QByteArray("\xEF\xBB\xBF; comment\r\n[Run]\r\napp = kvshift_dir=KvShift,Update\r\n"
                         "Name=\"张三\"\r\nEmpty=\r\n[Other]\r\napp=no\r\n"));
    const QString gbkFile = path(QStringLiteral("gbk.ini"));
    writeFile(gbkFile, QByteArray("[Record]\n") + gbk::fromUnicode(QStringLiteral("Name=李四\n")));

    struct Case
    {
        QString file;
        const char* section;
        const char* key;
        QString expected;
    };
    const QString missing = path(QStringLiteral("missing.ini"));
    const Case cases[] = {
        {utf8File, "Run", "app", QStringLiteral("kvshift_dir=KvShift,Update")},
        {utf8File, "run", "APP", QStringLiteral("kvshift_dir=KvShift,Update")},
        {utf8File, "Run", "Name", QStringLiteral("张三")},
        {utf8File, "Run", "Empty", QString()},
        {utf8File, "Other", "app", QStringLiteral("no")},
        {utf8File, "Run", "nokey", QStringLiteral("DEF")},
        {utf8File, "NoSection", "app", QStringLiteral("DEF")},
        {gbkFile, "Record", "Name", QStringLiteral("李四")},
        {missing, "Run", "app", QStringLiteral("DEF")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(
            fn.ReadIniString(c.file, QString::fromUtf8(c.section), QString::fromUtf8(c.key), QStringLiteral("DEF")),
            c.expected)
            << QFileInfo(c.file).fileName().toStdString() << " [" << c.section << "] " << c.key;
    }
}

TEST_F(TCommonFunctionsTest, EncodeTextIsBase64OfGbk)
{
    EXPECT_EQ(fn.EncodeText(QStringLiteral("张三")), QStringLiteral("1cXI/Q=="));
    EXPECT_EQ(fn.EncodeText(QStringLiteral("ab")), QStringLiteral("YWI="));
    EXPECT_EQ(fn.EncodeText(QString()), QString());
}

TEST_F(TCommonFunctionsTest, FormatTextKinds)
{
    struct Case
    {
        const char* text;
        int kind;
        int flag;
        const char* expected;
    };
    const Case cases[] = {
        {"  a b  ", 1, 0, "a b"},      {" 91350100m ", 2, 0, "91350100M"},
        {"a1-2 3", 3, 0, "123"},       {"3301", 4, 1, "330100"},
        {"33", 4, 1, "330000"},        {"330106", 4, 1, "330106"},
        {"330106001", 4, 1, "330106"}, {"330106", 4, 2, "330000"},
        {"330106", 4, 3, "330100"},    {"", 4, 1, ""},
        {"keep", 99, 0, "keep"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fn.FormatText(QString::fromUtf8(c.text), c.kind, c.flag), QString::fromUtf8(c.expected))
            << "kind " << c.kind << " flag " << c.flag << " text '" << c.text << "'";
    }
}

TEST_F(TCommonFunctionsTest, TempSubDirIsCreatedInTheDataFolder)
{
    const QString temp = fn.GetTempSubDir();
    EXPECT_TRUE(temp.endsWith(u'/'));
    EXPECT_TRUE(QFileInfo(temp).isDir());
    EXPECT_EQ(QDir(temp).absolutePath(), QDir(dir.filePath(QStringLiteral("data/Temp"))).absolutePath());
}

TEST_F(TCommonFunctionsTest, FilePrefixIsStableAndUsableInNames)
{
    const QString prefix = fn.GetFilePrefix();
    ASSERT_FALSE(prefix.isEmpty());
    EXPECT_EQ(TCommonFunctions().GetFilePrefix(), prefix);
    for (const QChar c : prefix)
        EXPECT_TRUE(c.isLetterOrNumber() || c == u'_') << prefix.toStdString();
}

TEST_F(TCommonFunctionsTest, EncryptDecryptRoundTrip)
{
    QByteArray big(200 * 1024 + 7, '\0'); // several chunks
    for (qsizetype i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>(i * 31 % 251);
    struct Case
    {
        const char* name;
        QByteArray plain;
        int mode;
    };
    const Case cases[] = {
        {"small, mode 1", QByteArrayLiteral("<taxML>报文</taxML>"), 1},
        {"empty, mode 0", QByteArray(), 0},
        {"several chunks, mode 0", big, 0},
        {"exactly one chunk, mode 1", big.left(64 * 1024), 1},
        {"exactly two chunks, mode 0", big.left(128 * 1024), 0},
        {"one byte past a chunk, mode 1", big.left(64 * 1024 + 1), 1},
    };
    const QString key = QStringLiteral("the host key");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(path(QStringLiteral("plain.dat")), c.plain);
        ASSERT_TRUE(fn.EncryptFile(path(QStringLiteral("plain.dat")), path(QStringLiteral("enc.dat")), key, c.mode));
        const QByteArray cipher = readFile(path(QStringLiteral("enc.dat")));
        EXPECT_GT(cipher.size(), c.plain.size());
        if (!c.plain.isEmpty()) {
            EXPECT_FALSE(cipher.contains(c.plain.left(16)));
        }
        QFile::remove(path(QStringLiteral("dec.dat")));
        ASSERT_TRUE(fn.DecryptFile(path(QStringLiteral("enc.dat")), path(QStringLiteral("dec.dat")), c.mode, key));
        EXPECT_EQ(readFile(path(QStringLiteral("dec.dat"))), c.plain);
        // Files and bytes share one layout: what the service enciphers in memory opens here.
        QByteArray plain;
        EXPECT_TRUE(TCommonFunctions::decryptBytes(cipher, key, c.mode, plain));
        EXPECT_EQ(plain, c.plain);
        writeFile(path(QStringLiteral("enc.dat")), TCommonFunctions::encryptBytes(c.plain, key, c.mode));
        ASSERT_TRUE(fn.DecryptFile(path(QStringLiteral("enc.dat")), path(QStringLiteral("dec.dat")), c.mode, key));
        EXPECT_EQ(readFile(path(QStringLiteral("dec.dat"))), c.plain);
    }
}

TEST_F(TCommonFunctionsTest, DecryptFailsWithoutOutput)
{
    const QString key = QStringLiteral("right key");
    writeFile(path(QStringLiteral("plain.dat")), QByteArray(1000, 'x'));
    ASSERT_TRUE(fn.EncryptFile(path(QStringLiteral("plain.dat")), path(QStringLiteral("enc.dat")), key, 1));
    const QByteArray cipher = readFile(path(QStringLiteral("enc.dat")));

    QByteArray flipped = cipher;
    flipped[flipped.size() / 2] = static_cast<char>(flipped[flipped.size() / 2] ^ 0x01);
    struct Case
    {
        const char* name;
        QByteArray file;
        int mode;
        QString key;
    };
    const Case cases[] = {
        {"wrong key", cipher, 1, QStringLiteral("wrong key")},
        {"wrong mode", cipher, 0, key},
        {"empty key", cipher, 1, QString()},
        {"one bit changed", flipped, 1, key},
        {"truncated", cipher.left(cipher.size() - 1), 1, key},
        {"bytes after the end", cipher + QByteArray(40, 'x'), 1, key},
        {"not encrypted", QByteArray(1000, 'x'), 1, key},
        {"empty file", QByteArray(), 1, key},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(path(QStringLiteral("in.dat")), c.file);
        const QString out = path(QStringLiteral("out.dat"));
        QFile::remove(out);
        EXPECT_FALSE(fn.DecryptFile(path(QStringLiteral("in.dat")), out, c.mode, c.key));
        EXPECT_FALSE(QFile::exists(out));
        EXPECT_FALSE(fn.lastError().isEmpty());
        EXPECT_FALSE(fn.lastError().contains(key)) << "the key must not reach the log";
    }
    EXPECT_FALSE(fn.DecryptFile(path(QStringLiteral("nothing.dat")), path(QStringLiteral("out.dat")), 1, key));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("out.dat"))));
}

TEST_F(TCommonFunctionsTest, ZipRoundTrip)
{
    writeFile(path(QStringLiteral("src/Request_6058.xml")), QByteArrayLiteral("<a/>"));
    writeFile(path(QStringLiteral("src/sub/中文.txt")), QByteArray(70000, 'z'));
    const QString list = path(QStringLiteral("src/Request_6058.xml")) + QStringLiteral("\r\n")
        + path(QStringLiteral("src/sub/中文.txt")) + QStringLiteral("\n\n");
    const QString zipFile = path(QStringLiteral("out/packed.dat"));
    ASSERT_TRUE(fn.CompressFile(list, zipFile)) << fn.lastError().toStdString();

    const QString dest = path(QStringLiteral("unpacked"));
    QString files;
    ASSERT_TRUE(fn.UnzipFile(zipFile, dest + QStringLiteral("\\"), files)) << fn.lastError().toStdString();
    const QStringList lines = TCommonFunctions::splitLines(files);
    EXPECT_EQ(lines,
              (QStringList{QDir(dest).filePath(QStringLiteral("Request_6058.xml")),
                           QDir(dest).filePath(QStringLiteral("中文.txt"))}));
    EXPECT_TRUE(files.endsWith(QStringLiteral("\r\n")));
    EXPECT_EQ(readFile(lines.value(0)), QByteArrayLiteral("<a/>"));
    EXPECT_EQ(readFile(lines.value(1)), QByteArray(70000, 'z'));
}

// libzip comes with the first archive: without it packing and unpacking fail at once, naming the
// file and the loader's reason, the observer is told, and nothing is written. Once it can be
// loaded, the next archive is packed and unpacked.
TEST_F(TCommonFunctionsTest, WithoutLibzipArchivesFailNamingItAndWriteNothing)
{
    writeFile(path(QStringLiteral("src/Request_6058.xml")), QByteArrayLiteral("<a/>"));
    const QString list = path(QStringLiteral("src/Request_6058.xml"));
    const QString zipFile = path(QStringLiteral("out/packed.dat"));
    QStringList told;
    TZipLibrary::Library().SetFailureObserver([&told](const QString& error) { told << error; });
    TZipLibrary::Library().SetFileName(QStringLiteral("libzip-absent.so.4"));
    const auto namesIt = [](const QString& error) {
        return error.contains(QStringLiteral("libzip-absent.so.4")) && error.contains(QStringLiteral("cannot open"));
    };
    EXPECT_FALSE(fn.CompressFile(list, zipFile));
    EXPECT_TRUE(namesIt(fn.lastError())) << fn.lastError().toStdString();
    EXPECT_FALSE(QFile::exists(zipFile));
    QString files;
    EXPECT_FALSE(fn.UnzipFile(zipFile, path(QStringLiteral("unpacked/")), files));
    EXPECT_TRUE(namesIt(fn.lastError())) << fn.lastError().toStdString();
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("unpacked"))));
    EXPECT_EQ(told.size(), 2);

    TZipLibrary::Library().SetFileName(QString());
    TZipLibrary::Library().SetFailureObserver({});
    ASSERT_TRUE(fn.CompressFile(list, zipFile)) << fn.lastError().toStdString();
    EXPECT_TRUE(fn.UnzipFile(zipFile, path(QStringLiteral("unpacked/")), files)) << fn.lastError().toStdString();
    EXPECT_EQ(readFile(path(QStringLiteral("unpacked/Request_6058.xml"))), QByteArrayLiteral("<a/>"));
}

TEST_F(TCommonFunctionsTest, CompressFileRefusesBadListsAndWritesNothing)
{
    writeFile(path(QStringLiteral("a/same.txt")), "1");
    writeFile(path(QStringLiteral("b/same.txt")), "2");
    const QString lists[] = {
        QString(), path(QStringLiteral("missing.txt")),
        path(QStringLiteral("a/same.txt")) + u'\n' + path(QStringLiteral("b/same.txt")),
        path(QStringLiteral("a")), // a folder
    };
    for (const QString& list : lists) {
        const QString zipFile = path(QStringLiteral("refused.zip"));
        EXPECT_FALSE(fn.CompressFile(list, zipFile)) << list.toStdString();
        EXPECT_FALSE(QFile::exists(zipFile)) << list.toStdString();
    }
}

TEST_F(TCommonFunctionsTest, UnzipRefusesNamesLeavingTheFolder)
{
    // "sub/../../evil/..." climbs out through a folder of its own: not even that folder may be made.
    const char* names[] = {"../evil", "a/../../evil", "/tmp/qv-abs-evil", "..\\evil", "C:/evil", "a\\..\\..\\evil",
                           "sub/../../evil/", "sub/../../evil/f.txt", "sub\\..\\..\\evil\\f.txt",
                           // A line break splits the list of unpacked paths: its second half would be read as a path.
                           "x\n/tmp/qv-abs-evil", "x\r\n/tmp/qv-abs-evil", "x\r/evil", "tab\tname", "bell\x07",
                           "del\x7f"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const QString zipFile = path(QStringLiteral("evil.zip"));
        QFile::remove(zipFile);
        int error = 0;
        zip_t* z = zip_open(QFile::encodeName(zipFile).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        ASSERT_NE(z, nullptr);
        static const char good[] = "harmless";
        static const char bad[] = "evil";
        zip_file_add(z, "good.txt", zip_source_buffer(z, good, sizeof good - 1, 0), 0);
        ASSERT_GE(zip_file_add(z, name, zip_source_buffer(z, bad, sizeof bad - 1, 0), ZIP_FL_ENC_RAW), 0);
        ASSERT_EQ(zip_close(z), 0);

        const QString root = path(QStringLiteral("root"));
        QDir(root).removeRecursively();
        const QString dest = root + QStringLiteral("/a/b/dest");
        QString files = QStringLiteral("stale");
        EXPECT_FALSE(fn.UnzipFile(zipFile, dest, files));
        EXPECT_TRUE(files.isEmpty());
        EXPECT_TRUE(filesBelow(root).isEmpty()) << filesBelow(root).join(u',').toStdString();
        // At most the way to the target exists; nothing beside it.
        const QStringList way{QStringLiteral("a"), QStringLiteral("a/b"), QStringLiteral("a/b/dest")};
        for (const QString& folder : foldersBelow(root))
            EXPECT_TRUE(way.contains(folder)) << folder.toStdString();
        EXPECT_FALSE(QFile::exists(QStringLiteral("/tmp/qv-abs-evil")));
        EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("evil"))));
    }
}

TEST_F(TCommonFunctionsTest, UnzipDoesNotFollowALinkOutOfTheFolder)
{
    const QString outside = path(QStringLiteral("outside"));
    QDir().mkpath(outside);
    const QString dest = path(QStringLiteral("dest"));
    QDir().mkpath(dest);
    ASSERT_TRUE(QFile::link(outside, dest + QStringLiteral("/link")));

    const QString zipFile = path(QStringLiteral("link.zip"));
    int error = 0;
    zip_t* z = zip_open(QFile::encodeName(zipFile).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(z, nullptr);
    static const char bad[] = "evil";
    zip_file_add(z, "link/evil", zip_source_buffer(z, bad, sizeof bad - 1, 0), 0);
    ASSERT_EQ(zip_close(z), 0);

    QString files;
    EXPECT_FALSE(fn.UnzipFile(zipFile, dest, files));
    EXPECT_TRUE(filesBelow(outside).isEmpty());
}

TEST_F(TCommonFunctionsTest, UnzipOfADamagedArchiveFails)
{
    writeFile(path(QStringLiteral("damaged.zip")), QByteArrayLiteral("PK\x03\x04 not really a zip"));
    QString files;
    EXPECT_FALSE(fn.UnzipFile(path(QStringLiteral("damaged.zip")), path(QStringLiteral("d")), files));
    EXPECT_FALSE(fn.UnzipFile(path(QStringLiteral("none.zip")), path(QStringLiteral("d")), files));
    EXPECT_TRUE(filesBelow(path(QStringLiteral("d"))).isEmpty());
}

// An archive beyond the limits of the exchange's documents is refused as a whole; the size it
// declares does not count, what it inflates to does.
struct TLimitCase
{
    const char* name;
    QList<std::pair<QByteArray, qint64>> entries; // name, and how many zero bytes it inflates to
    qint64 declared; // the size every entry claims; -1: the true one
    bool accepted;
};

void PrintTo(const TLimitCase& c, std::ostream* os)
{
    *os << c.name;
}

class UnzipLimits : public TCommonFunctionsTest, public ::testing::WithParamInterface<TLimitCase>
{
};

QList<std::pair<QByteArray, qint64>> smallEntries(int files, int folders = 0)
{
    QList<std::pair<QByteArray, qint64>> r;
    for (int i = 0; i < folders; ++i)
        r.append({QByteArray("d") + QByteArray::number(i) + '/', 0});
    for (int i = 0; i < files; ++i)
        r.append({QByteArray("f") + QByteArray::number(i) + ".xml", 10});
    return r;
}

TEST_P(UnzipLimits, RefusesTheWholeArchiveBeyondTheLimits)
{
    const TLimitCase& c = GetParam();
    QList<std::pair<QByteArray, QByteArray>> entries;
    for (const auto& [name, size] : c.entries)
        entries.append({name, QByteArray(static_cast<qsizetype>(size), '\0')});
    const QString zipFile = path(QStringLiteral("reply.zip"));
    writeZip(zipFile, entries);
    if (c.declared >= 0) {
        const QByteArray lying = taxsimtest::WithDeclaredSize(readFile(zipFile), static_cast<quint32>(c.declared));
        writeFile(zipFile, lying);
    }
    // What an earlier exchange left stays as it was when the archive is refused.
    const QString dest = path(QStringLiteral("Temp"));
    writeFile(dest + QStringLiteral("/f0.xml"), "older");
    QString files;
    const bool unpacked = fn.UnzipFile(zipFile, dest, files);
    ASSERT_EQ(unpacked, c.accepted) << fn.lastError().toStdString();
    if (!c.accepted) {
        EXPECT_TRUE(files.isEmpty());
        EXPECT_EQ(filesBelow(dest), QStringList{QStringLiteral("f0.xml")});
        EXPECT_TRUE(foldersBelow(dest).isEmpty()) << foldersBelow(dest).join(u',').toStdString();
        EXPECT_EQ(readFile(dest + QStringLiteral("/f0.xml")), QByteArray("older"));
        return;
    }
    const QStringList lines = TCommonFunctions::splitLines(files);
    qsizetype expected = 0;
    for (const auto& [name, size] : c.entries) {
        if (name.endsWith('/'))
            continue;
        ++expected;
        EXPECT_EQ(QFileInfo(QDir(dest).filePath(QString::fromLatin1(name))).size(), size) << name.constData();
    }
    EXPECT_EQ(lines.size(), expected);
}

constexpr qint64 DOC = exchangelimits::MAX_DOCUMENT_BYTES;
static_assert(2 * DOC == exchangelimits::MAX_UNPACKED_BYTES, "two entries at the limit fill the archive's limit");

INSTANTIATE_TEST_SUITE_P(
    Archives, UnzipLimits,
    ::testing::Values(
        TLimitCase{"OneEntryAtItsLimit", {{"sb_head.xml", DOC}}, -1, true},
        TLimitCase{"OneEntryOverItsLimit", {{"sb_head.xml", DOC + 1}}, -1, false},
        TLimitCase{"EntriesTogetherAtTheLimit", {{"a.xml", DOC}, {"b.xml", DOC}}, -1, true},
        TLimitCase{"EntriesTogetherOverTheLimit", {{"a.xml", DOC}, {"b.xml", DOC}, {"c.xml", 1}}, -1, false},
        TLimitCase{"AsManyEntriesAsAllowed", smallEntries(exchangelimits::MAX_ENTRIES - 2, 2), -1, true},
        TLimitCase{"OneEntryTooMany", smallEntries(exchangelimits::MAX_ENTRIES + 1), -1, false},
        TLimitCase{"FoldersCountAsEntries", smallEntries(exchangelimits::MAX_ENTRIES, 1), -1, false},
        TLimitCase{"AnEntryDeclaredSmallerThanItInflates", {{"sb_head.xml", DOC + 1}}, 100, false},
        TLimitCase{"AFolderMadeForARefusedEntryGoes", {{"new/", 0}, {"new/sb_head.xml", DOC + 1}}, 100, false},
        TLimitCase{
            "EntriesDeclaredSmallerThanTheyInflate", {{"a.xml", DOC}, {"b.xml", DOC}, {"c.xml", 4096}}, 100, false}),
    [](const auto& info) { return std::string(info.param.name); });

// An unsafe name is named in the error text cut to 120 characters, never inside a surrogate pair.
TEST_F(TCommonFunctionsTest, AnUnsafeNameIsShownCutWithoutBreakingACharacter)
{
    const QString dest = path(QStringLiteral("dest"));
    ASSERT_TRUE(QDir().mkpath(dest));
    const QString lead = QStringLiteral("../") + QString(116, u'a');
    for (const auto& [name, shown] : std::vector<std::pair<QString, QString>>{
             {lead + u'b', lead + u'b'},
             {lead + QStringLiteral("bc"), lead + QStringLiteral("b…")},
             {lead.chopped(1) + QStringLiteral("😀"), lead.chopped(1) + QStringLiteral("😀")},
             {lead + QStringLiteral("😀"), lead + QStringLiteral("…")}}) {
        const QString zipFile = path(QStringLiteral("unsafe.zip"));
        writeZip(zipFile, {{name.toUtf8(), QByteArray("evil")}});
        QString files;
        EXPECT_FALSE(fn.UnzipFile(zipFile, dest, files));
        EXPECT_TRUE(fn.lastError().contains(u'"' + shown + u'"')) << fn.lastError().toStdString();
        QFile::remove(zipFile);
    }
}

// Containment: an entry lands inside the target, through whatever links the target already holds,
// or the archive is refused before any folder is made.
struct TContainmentCase
{
    const char* name;
    const char* link; // a link made in the target before unpacking, or none
    const char* linkTo; // what it points at, relative to the target
    QByteArray entry;
    bool accepted;
    const char* landsAt; // where the entry's file is then, relative to the target
};

void PrintTo(const TContainmentCase& c, std::ostream* os)
{
    *os << c.name;
}

class UnzipContainment : public TCommonFunctionsTest, public ::testing::WithParamInterface<TContainmentCase>
{
};

TEST_P(UnzipContainment, NothingIsMadeOutsideTheTarget)
{
    const TContainmentCase& c = GetParam();
    const QString root = path(QStringLiteral("root"));
    const QString dest = root + QStringLiteral("/dest");
    ASSERT_TRUE(QDir().mkpath(dest + QStringLiteral("/real")));
    ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/sibling")));
    writeFile(root + QStringLiteral("/outside.txt"), "outside");
    writeFile(dest + QStringLiteral("/plain"), "a file");
    if (*c.link) {
        ASSERT_TRUE(QFile::link(QString::fromLatin1(c.linkTo), dest + u'/' + QLatin1String(c.link)));
    }
    const QStringList filesBefore = filesBelow(root);
    const QStringList foldersBefore = foldersBelow(root);
    const QString zipFile = path(QStringLiteral("entry.zip"));
    writeZip(zipFile, {{c.entry, QByteArray("evil")}});

    QString files;
    EXPECT_EQ(fn.UnzipFile(zipFile, dest, files), c.accepted) << fn.lastError().toStdString();
    if (!c.accepted) {
        EXPECT_EQ(filesBelow(root), filesBefore);
        EXPECT_EQ(foldersBelow(root), foldersBefore) << "no folder is made for a refused entry";
    } else {
        EXPECT_EQ(readFile(dest + u'/' + QLatin1String(c.landsAt)), QByteArray("evil"));
    }
    EXPECT_TRUE(filesBelow(root + QStringLiteral("/sibling")).isEmpty());
    EXPECT_TRUE(foldersBelow(root + QStringLiteral("/sibling")).isEmpty());
    EXPECT_EQ(readFile(root + QStringLiteral("/outside.txt")), QByteArray("outside"));
}

INSTANTIATE_TEST_SUITE_P(
    Entries, UnzipContainment,
    ::testing::Values(TContainmentCase{"FolderLinkOutBeforeMissingFolders", "link", "../sibling", "link/sub/evil",
                                       false, ""},
                      TContainmentCase{"FolderLinkOut", "link", "../sibling", "link/evil", false, ""},
                      TContainmentCase{"FolderEntryThroughALinkOut", "link", "../sibling", "link/sub/", false, ""},
                      TContainmentCase{"FileLinkOut", "evil.txt", "../outside.txt", "evil.txt", false, ""},
                      TContainmentCase{"FileWhereAFolderMustBe", "", "", "plain/evil", false, ""},
                      TContainmentCase{"FolderLinkInside", "in", "real", "in/sub/evil", true, "real/sub/evil"},
                      TContainmentCase{"NoLink", "", "", "sub/evil", true, "sub/evil"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
