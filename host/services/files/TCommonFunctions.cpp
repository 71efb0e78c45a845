#include "host/services/files/TCommonFunctions.h"

#include "host/services/files/HostFiles.h"
#include "host/services/files/TZipLibrary.h"
#include "platform/Gbk.h"
#include "platform/TPrivateSaveFile.h"
#include "shell/intf/ExchangeLimits.h"
#include "shell/intf/ParamCodec.h"
#include "shell/intf/f_DebugIntf.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QStringDecoder>

#include <sodium.h>

#include <sys/stat.h>

#include <array>
#include <functional>
#include <memory>

namespace {

// --- encryption ---------------------------------------------------------------------------

// File layout: magic, mode byte, secretstream header, then chunks of at most CHUNK plain bytes,
// the last tagged FINAL. A truncated file therefore fails as surely as a tampered one.
constexpr std::array<unsigned char, 4> MAGIC{'Q', 'V', 'E', '1'};
constexpr std::size_t CHUNK = 64 * 1024;
constexpr std::size_t ABYTES = crypto_secretstream_xchacha20poly1305_ABYTES;
constexpr std::size_t HEADERBYTES = crypto_secretstream_xchacha20poly1305_HEADERBYTES;
constexpr std::size_t KEYBYTES = crypto_secretstream_xchacha20poly1305_KEYBYTES;

bool sodiumReady()
{
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// The key text is hashed with the mode as context, so one text gives each mode its own key.
bool deriveKey(const QString& keyText, qint32 mode, std::array<unsigned char, KEYBYTES>& key)
{
    if (keyText.isEmpty() || (mode != 0 && mode != 1) || !sodiumReady())
        return false;
    const QByteArray text = keyText.toUtf8();
    const QByteArray context = QByteArrayLiteral("qvhost file key, mode ") + QByteArray::number(mode);
    return crypto_generichash(key.data(), key.size(), reinterpret_cast<const unsigned char*>(text.constData()),
                              static_cast<unsigned long long>(text.size()),
                              reinterpret_cast<const unsigned char*>(context.constData()),
                              static_cast<std::size_t>(context.size()))
        == 0;
}

struct KeyWiper
{
    std::array<unsigned char, KEYBYTES>& key;
    ~KeyWiper() { sodium_memzero(key.data(), key.size()); }
};

// Reads up to n bytes, fewer only at the end of the data.
QByteArray readUpTo(QIODevice& in, qsizetype n)
{
    QByteArray data(n, Qt::Uninitialized);
    qsizetype got = 0;
    while (got < n) {
        const qint64 r = in.read(data.data() + got, n - got);
        if (r <= 0)
            break;
        got += static_cast<qsizetype>(r);
    }
    data.resize(got);
    return data;
}

using Sink = std::function<bool(const char* data, qsizetype size)>;

// The layout of encryptBytes, written chunk by chunk: the plain text is never held whole.
bool encryptStream(QIODevice& in, const QString& keyText, qint32 mode, const Sink& out)
{
    std::array<unsigned char, KEYBYTES> key{};
    KeyWiper wiper{key};
    if (!deriveKey(keyText, mode, key))
        return false;
    std::array<unsigned char, HEADERBYTES> header{};
    crypto_secretstream_xchacha20poly1305_state state;
    crypto_secretstream_xchacha20poly1305_init_push(&state, header.data(), key.data());
    const char modeByte = static_cast<char>(mode);
    if (!out(reinterpret_cast<const char*>(MAGIC.data()), MAGIC.size()) || !out(&modeByte, 1)
        || !out(reinterpret_cast<const char*>(header.data()), header.size()))
        return false;
    std::vector<unsigned char> buf(CHUNK + ABYTES);
    // One chunk is read ahead, so the last one is known when it is sealed.
    QByteArray current = readUpTo(in, CHUNK);
    bool ok = true;
    for (;;) {
        const QByteArray next = current.size() < static_cast<qsizetype>(CHUNK) ? QByteArray() : readUpTo(in, CHUNK);
        const bool last = next.isEmpty();
        unsigned long long written = 0;
        crypto_secretstream_xchacha20poly1305_push(&state, buf.data(), &written,
                                                   reinterpret_cast<const unsigned char*>(current.constData()),
                                                   static_cast<unsigned long long>(current.size()), nullptr, 0,
                                                   last ? crypto_secretstream_xchacha20poly1305_TAG_FINAL : 0);
        if (!out(reinterpret_cast<const char*>(buf.data()), static_cast<qsizetype>(written))) {
            ok = false;
            break;
        }
        if (last)
            break;
        current = next;
    }
    sodium_memzero(&state, sizeof state);
    return ok;
}

// False when the key or mode is wrong, the data is damaged or cut, or out refuses.
bool decryptStream(QIODevice& in, const QString& keyText, qint32 mode, const Sink& out)
{
    const QByteArray lead = readUpTo(in, static_cast<qsizetype>(MAGIC.size() + 1 + HEADERBYTES));
    if (lead.size() != static_cast<qsizetype>(MAGIC.size() + 1 + HEADERBYTES))
        return false;
    const auto* data = reinterpret_cast<const unsigned char*>(lead.constData());
    if (!std::equal(MAGIC.begin(), MAGIC.end(), data) || data[MAGIC.size()] != static_cast<unsigned char>(mode))
        return false;
    std::array<unsigned char, KEYBYTES> key{};
    KeyWiper wiper{key};
    if (!deriveKey(keyText, mode, key))
        return false;
    crypto_secretstream_xchacha20poly1305_state state;
    if (crypto_secretstream_xchacha20poly1305_init_pull(&state, data + MAGIC.size() + 1, key.data()) != 0)
        return false;
    std::vector<unsigned char> buf(CHUNK);
    bool final = false;
    bool ok = true;
    for (;;) {
        const QByteArray chunk = readUpTo(in, static_cast<qsizetype>(CHUNK + ABYTES));
        if (chunk.isEmpty())
            break;
        unsigned long long got = 0;
        unsigned char tag = 0;
        // Bytes after the final chunk, or a chunk too short to carry its tag, are damage.
        if (final || chunk.size() < static_cast<qsizetype>(ABYTES)
            || crypto_secretstream_xchacha20poly1305_pull(&state, buf.data(), &got, &tag,
                                                          reinterpret_cast<const unsigned char*>(chunk.constData()),
                                                          static_cast<unsigned long long>(chunk.size()), nullptr, 0)
                != 0
            || !out(reinterpret_cast<const char*>(buf.data()), static_cast<qsizetype>(got))) {
            ok = false;
            break;
        }
        final = tag == crypto_secretstream_xchacha20poly1305_TAG_FINAL;
    }
    sodium_memzero(&state, sizeof state);
    return ok && final; // a file without its final chunk was cut
}

enum class TWritten
{
    Done,
    NotProduced, // the producer gave up (damaged input, wrong key); its reason is the caller's
    Failed, // the file could not be written; error says why
};

// What the host writes here serves one exchange (an archive, a deciphered file, an unpacked
// document): its user's alone, whole or not at all, and not forced to disk, since it is read once
// and then no longer needed.
constexpr auto TRANSIENT = platform::TPrivateSaveFile::TDurability::Transient;

// What produce hands its sink, into the file at path once it is whole.
TWritten writeWholeFile(const QString& path, const std::function<bool(const Sink&)>& produce, QString& error)
{
    if (!hostfiles::makePrivateFolder(QFileInfo(path).absolutePath())) {
        error = QStringLiteral("cannot create the folder of %1").arg(path);
        return TWritten::Failed;
    }
    platform::TPrivateSaveFile file(path, TRANSIENT);
    bool written = file.open();
    const bool produced = written && produce([&](const char* data, qsizetype size) {
                              return written = file.write({data, size});
                          });
    if (written && !produced)
        return TWritten::NotProduced;
    if (written && file.commit())
        return TWritten::Done;
    error = file.errorString();
    return TWritten::Failed;
}

// Src through a cipher stream into Dst, whole or not at all: empty when done, else why not
// (Refused when the stream gave up on what it read).
QString cipherFile(const QString& Src, const QString& Dst, const std::function<bool(QIODevice&, const Sink&)>& stream,
                   const QString& Refused)
{
    QFile in(Src);
    if (!in.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot read %1: %2").arg(Src, in.errorString());
    QString error;
    const auto produce = [&](const Sink& out) { return stream(in, out) && in.error() == QFileDevice::NoError; };
    switch (writeWholeFile(Dst, produce, error)) {
    case TWritten::Done:
        return QString();
    case TWritten::NotProduced:
        return in.error() != QFileDevice::NoError ? QStringLiteral("cannot read %1: %2").arg(Src, in.errorString())
                                                  : Refused;
    case TWritten::Failed:
        break;
    }
    return error;
}

// --- zip ----------------------------------------------------------------------------------

struct ZipCloser
{
    const TZipLibrary* zip;
    void operator()(zip_t* z) const
    {
        if (z)
            zip->discard(z);
    }
};
using ZipPtr = std::unique_ptr<zip_t, ZipCloser>;

QString zipErrorText(const TZipLibrary& zip, int code)
{
    zip_error_t e;
    zip.error_init_with_code(&e, code);
    const QString text = QString::fromLocal8Bit(zip.error_strerror(&e));
    zip.error_fini(&e);
    return text;
}

// Entry names from other systems may use backslashes; both count as separators here.
// Empty when the name could leave the destination folder.
QString safeRelativeName(const QString& rawName)
{
    QString name = rawName;
    name.replace(u'\\', u'/');
    if (name.isEmpty() || name.startsWith(u'/'))
        return QString();
    if (name.size() >= 2 && name[1] == u':') // drive letter
        return QString();
    const QStringList parts = name.split(u'/', Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return QString();
    for (const QString& part : parts) {
        if (part == QLatin1String(".."))
            return QString();
        // A line break would split the list of unpacked paths the callers read, and make a path
        // outside the folder out of its second half; no control character belongs in a name.
        for (const QChar c : part) {
            if (c.category() == QChar::Other_Control)
                return QString();
        }
    }
    QStringList kept;
    for (const QString& part : parts) {
        if (part != QLatin1String("."))
            kept.append(part);
    }
    if (kept.isEmpty())
        return QString();
    return kept.join(u'/') + (name.endsWith(u'/') ? QStringLiteral("/") : QString());
}

QString entryName(const TZipLibrary& zip, zip_t* z, zip_uint64_t index)
{
    // Without ZIP_FL_ENC_RAW libzip answers UTF-8 (converting CP437 names); names flagged
    // neither way are often GBK from the tax authority, so those are read raw as GBK.
    const char* raw = zip.get_name(z, index, ZIP_FL_ENC_RAW);
    if (!raw)
        return QString();
    const QByteArray bytes(raw);
    auto utf8 = QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString asUtf8 = utf8(bytes);
    if (!utf8.hasError())
        return asUtf8;
    return gbk::toUnicode(bytes);
}

bool insideFolder(const QString& canonicalDir, const QString& canonicalPath)
{
    return !canonicalPath.isEmpty() && (canonicalPath == canonicalDir || canonicalPath.startsWith(canonicalDir + u'/'));
}

// What an error text shows of an entry's name: a name may be 64 KiB long.
QString shownName(const QString& name)
{
    return exchangelimits::ShownText(name, 120, QStringLiteral("…"));
}

// Where relative lands below the existing folder canonicalDest, through the links already there:
// false when that is outside it, or when a file stands where a folder must be. Folders that do not
// exist yet will be made as real folders below the last one that does, so the walk ends there.
bool landsInside(const QString& canonicalDest, const QString& relative, bool isDir)
{
    const QStringList parts = relative.split(u'/', Qt::SkipEmptyParts);
    QString at = canonicalDest;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const bool folderPart = isDir || i + 1 < parts.size();
        const QString next = at + u'/' + parts[i];
        struct stat st
        {
        };
        if (::lstat(QFile::encodeName(next).constData(), &st) != 0)
            return true;
        if (!folderPart) // the file itself: replaced, never written through
            return !S_ISLNK(st.st_mode) && !S_ISDIR(st.st_mode);
        if (S_ISLNK(st.st_mode)) {
            const QString real = QFileInfo(next).canonicalFilePath();
            if (!insideFolder(canonicalDest, real) || !QFileInfo(real).isDir())
                return false;
            at = real;
        } else if (S_ISDIR(st.st_mode)) {
            at = next;
        } else {
            return false;
        }
    }
    return true;
}

// The folders an extraction made, so that a refused archive takes them away again.
class TMadeFolders
{
public:
    bool make(const QString& folder)
    {
        QStringList missing;
        for (QString f = QDir::cleanPath(QFileInfo(folder).absoluteFilePath()); !QFileInfo(f).exists();
             f = QFileInfo(f).absolutePath()) {
            missing.prepend(f);
            if (f == QFileInfo(f).absolutePath())
                break;
        }
        if (!hostfiles::makePrivateFolder(folder))
            return false;
        made_ += missing;
        return true;
    }
    // Deepest first; a folder something else has filled meanwhile stays.
    void removeAll()
    {
        for (qsizetype i = made_.size() - 1; i >= 0; --i)
            QDir().rmdir(made_[i]);
        made_.clear();
    }

private:
    QStringList made_;
};

} // namespace

// --- parameter strings --------------------------------------------------------------------

void TCommonFunctions::AddParam(QString& Params, const QString& Name, const QString& Value)
{
    // Appends: the caller builds a fresh text, a repeated name is its own business.
    if (!Params.isEmpty() && !Params.endsWith(u';'))
        Params += u';';
    Params += paramcodec::EncodeItem(Name, Value);
}

QString TCommonFunctions::GetParamValue(const QString& Params, const QString& Name)
{
    return paramcodec::FindValue(Params, Name);
}

// --- folders and names --------------------------------------------------------------------

TCommonFunctions::TCommonFunctions(QString dataFolder, std::shared_ptr<IDebugger> debugger)
    : dataFolder_(std::move(dataFolder))
    , debugger_(std::move(debugger))
{
}

QString TCommonFunctions::tempFolder() const
{
    const QString base = dataFolder_.isEmpty() ? QDir::tempPath() : dataFolder_;
    QString dir = QDir(base).absoluteFilePath(QStringLiteral("Temp"));
    hostfiles::makePrivateFolder(dir);
    if (!dir.endsWith(u'/'))
        dir += u'/';
    return dir;
}

QString TCommonFunctions::GetTempSubDir()
{
    return tempFolder();
}

QString TCommonFunctions::GetFilePrefix()
{
    // Stable for the whole run: the callers build several names of one exchange from it, and a
    // later exchange is meant to write over the files of the earlier one.
    static const QString prefix = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss")) + u'_'
        + QString::number(QCoreApplication::applicationPid());
    return prefix;
}

QStringList TCommonFunctions::splitLines(const QString& Text)
{
    QStringList result;
    const QStringList lines = QString(Text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(u'\n');
    for (QString line : lines) {
        line.remove(u'\r');
        line = line.trimmed();
        if (!line.isEmpty())
            result.append(line);
    }
    return result;
}

// --- checks -------------------------------------------------------------------------------

bool TCommonFunctions::IsValidMobile(const QString& S)
{
    if (S.size() != 11 || S[0] != u'1')
        return false;
    for (const QChar c : S) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

namespace {
constexpr QLatin1StringView CREDIT_CHARS{"0123456789ABCDEFGHJKLMNPQRTUWXY"};
constexpr std::array<int, 17> CREDIT_WEIGHTS{1, 3, 9, 27, 19, 26, 16, 17, 20, 29, 25, 13, 8, 24, 10, 30, 28};
constexpr std::array<int, 17> ID_WEIGHTS{7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};

bool isDigits(QStringView s)
{
    for (const QChar c : s) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

// An 18-character resident identity number: 17 digits and a check digit or "X" (ISO 7064 MOD 11-2).
// Individual businesses carry it as their taxpayer id.
bool isValidIdentityNumber(QStringView s)
{
    if (s.size() != 18 || !isDigits(s.left(17)))
        return false;
    int sum = 0;
    for (int i = 0; i < 17; ++i)
        sum += (s[i].unicode() - u'0') * ID_WEIGHTS[static_cast<std::size_t>(i)];
    static constexpr char checks[] = "10X98765432";
    return s[17] == QLatin1Char(checks[sum % 11]);
}
} // namespace

QChar TCommonFunctions::creditCodeCheckChar(const QString& First17)
{
    if (First17.size() != 17)
        return QChar();
    int sum = 0;
    for (int i = 0; i < 17; ++i) {
        const auto v = CREDIT_CHARS.indexOf(First17[i]);
        if (v < 0)
            return QChar();
        sum += static_cast<int>(v) * CREDIT_WEIGHTS[static_cast<std::size_t>(i)];
    }
    const int check = (31 - sum % 31) % 31;
    return CREDIT_CHARS[check];
}

bool TCommonFunctions::isValidCreditCode(const QString& S)
{
    if (S.size() != 18)
        return false;
    const QChar check = creditCodeCheckChar(S.left(17));
    return !check.isNull() && S[17] == check;
}

bool TCommonFunctions::IsValidTaxpayerId(const QString& S)
{
    for (const QChar c : S) {
        if (!((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z')))
            return false;
    }
    switch (S.size()) {
    case 15:
    case 20:
        return true;
    case 18:
        return isValidCreditCode(S) || isValidIdentityNumber(S);
    default:
        return false;
    }
}

qint32 TCommonFunctions::CompareNumberText(const QString& A, const QString& B)
{
    const QString a = A.trimmed();
    const QString b = B.trimmed();
    bool okA = false;
    bool okB = false;
    // Whole numbers of any length compare exactly: by sign, length, then digits.
    auto wholeNumber = [](const QString& s, bool& negative, QString& digits) {
        QStringView v(s);
        negative = false;
        if (!v.isEmpty() && (v[0] == u'-' || v[0] == u'+')) {
            negative = v[0] == u'-';
            v = v.mid(1);
        }
        if (v.isEmpty() || !isDigits(v))
            return false;
        while (v.size() > 1 && v[0] == u'0')
            v = v.mid(1);
        digits = v.toString();
        if (digits == QLatin1String("0"))
            negative = false;
        return true;
    };
    bool negA = false;
    bool negB = false;
    QString digA;
    QString digB;
    if (wholeNumber(a, negA, digA) && wholeNumber(b, negB, digB)) {
        if (negA != negB)
            return negA ? -1 : 1;
        int r = digA.size() != digB.size() ? (digA.size() < digB.size() ? -1 : 1) : digA.compare(digB);
        r = r < 0 ? -1 : (r > 0 ? 1 : 0);
        return negA ? -r : r;
    }
    const double x = a.toDouble(&okA);
    const double y = b.toDouble(&okB);
    if (okA && okB)
        return x < y ? -1 : (x > y ? 1 : 0);
    // A text that is not a number sorts after every number; two such texts compare as text.
    if (okA != okB)
        return okA ? -1 : 1;
    const int r = a.compare(b);
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

// --- INI ----------------------------------------------------------------------------------

QString TCommonFunctions::ReadIniString(const QString& FileName, const QString& Section, const QString& Key,
                                        const QString& Default)
{
    // Read by hand rather than through QSettings, which reads UTF-8 only, splits values at
    // commas and unescapes backslashes. Sections and keys ignore case; the first match wins.
    QFile f(FileName);
    if (!f.open(QIODevice::ReadOnly))
        return Default;
    QByteArray bytes = f.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    auto utf8 = QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (utf8.hasError())
        text = gbk::toUnicode(bytes);

    bool inSection = false;
    for (const QString& rawLine : QString(text).replace(u'\r', u'\n').split(u'\n')) {
        const QString line = rawLine.trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[')) {
            const auto close = line.indexOf(u']');
            const QString name = (close < 0 ? line.mid(1) : line.mid(1, close - 1)).trimmed();
            inSection = name.compare(Section, Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!inSection)
            continue;
        const auto eq = line.indexOf(u'=');
        if (eq < 0 || line.left(eq).trimmed().compare(Key, Qt::CaseInsensitive) != 0)
            continue;
        QString value = line.mid(eq + 1).trimmed();
        if (value.size() >= 2
            && ((value.startsWith(u'"') && value.endsWith(u'"')) || (value.startsWith(u'\'') && value.endsWith(u'\''))))
            value = value.mid(1, value.size() - 2);
        return value;
    }
    return Default;
}

// --- text ---------------------------------------------------------------------------------

QString TCommonFunctions::EncodeText(const QString& S)
{
    // Base64 of the GBK bytes: travels inside XML without escaping and keeps the host's encoding.
    return QString::fromLatin1(gbk::fromUnicode(S).toBase64());
}

QString TCommonFunctions::FormatText(const QString& S, qint32 Kind, qint32 Flag)
{
    switch (Kind) {
    case 1: // trimmed
        return S.trimmed();
    case 2: // trimmed, A to Z upper case (taxpayer ids are typed in either case)
    {
        QString r = S.trimmed();
        for (QChar& c : r) {
            if (c >= u'a' && c <= u'z')
                c = QChar(c.unicode() - 32);
        }
        return r;
    }
    case 3: // the digits only
    {
        QString r;
        for (const QChar c : S) {
            if (c >= u'0' && c <= u'9')
                r += c;
        }
        return r;
    }
    case 4: // region code: the digits, cut or padded with zeros to the level Flag asks for
    {
        QString digits = FormatText(S, 3, 0);
        if (digits.isEmpty())
            return QString();
        // Flag 1: the six-digit division code; 2: its province; 3: its city.
        const int keep = Flag == 2 ? 2 : (Flag == 3 ? 4 : 6);
        digits = digits.left(keep);
        return digits.leftJustified(6, u'0');
    }
    default:
        return S;
    }
}

// --- files --------------------------------------------------------------------------------

bool TCommonFunctions::fail(const QString& why)
{
    lastError_ = why;
    if (debugger_)
        debugger_->LogError(QStringLiteral("[TCommonFunctions]") + why, QString(), -1);
    return false;
}

QByteArray TCommonFunctions::encryptBytes(const QByteArray& Plain, const QString& Key, qint32 Mode)
{
    QBuffer in;
    in.setData(Plain);
    in.open(QIODevice::ReadOnly);
    QByteArray out;
    out.reserve(
        static_cast<qsizetype>(MAGIC.size() + 1 + HEADERBYTES + Plain.size() + (Plain.size() / CHUNK + 1) * ABYTES));
    if (!encryptStream(in, Key, Mode, [&out](const char* data, qsizetype size) {
            out.append(data, size);
            return true;
        }))
        return QByteArray();
    return out;
}

bool TCommonFunctions::decryptBytes(const QByteArray& Cipher, const QString& Key, qint32 Mode, QByteArray& Plain)
{
    Plain.clear();
    QBuffer in;
    in.setData(Cipher);
    in.open(QIODevice::ReadOnly);
    QByteArray out;
    if (!decryptStream(in, Key, Mode, [&out](const char* data, qsizetype size) {
            out.append(data, size);
            return true;
        }))
        return false;
    Plain = std::move(out);
    return true;
}

bool TCommonFunctions::EncryptFile(const QString& Src, const QString& Dst, const QString& Key, qint32 Mode)
{
    lastError_.clear();
    if (Key.isEmpty())
        return fail(QStringLiteral("EncryptFile: no key"));
    if (Mode != 0 && Mode != 1)
        return fail(QStringLiteral("EncryptFile: mode %1 unknown").arg(Mode));
    const QString why = cipherFile(
        Src, Dst, [&](QIODevice& in, const Sink& out) { return encryptStream(in, Key, Mode, out); },
        QStringLiteral("encryption failed"));
    return why.isEmpty() || fail(QStringLiteral("EncryptFile: ") + why);
}

bool TCommonFunctions::DecryptFile(const QString& Src, const QString& Dst, qint32 Mode, const QString& Key)
{
    lastError_.clear();
    if (Key.isEmpty())
        return fail(QStringLiteral("DecryptFile: no key"));
    const QString why = cipherFile(
        Src, Dst, [&](QIODevice& in, const Sink& out) { return decryptStream(in, Key, Mode, out); },
        QStringLiteral("%1 is damaged or not for this key and mode %2").arg(Src).arg(Mode));
    return why.isEmpty() || fail(QStringLiteral("DecryptFile: ") + why);
}

bool TCommonFunctions::saveTemporaryFile(const QString& Path, const QByteArray& Data, QString& Error)
{
    return writeWholeFile(
               Path, [&Data](const Sink& out) { return out(Data.constData(), Data.size()); }, Error)
        == TWritten::Done;
}

bool TCommonFunctions::CompressFile(const QString& Src, const QString& Dst)
{
    lastError_.clear();
    const QStringList files = splitLines(Src);
    if (files.isEmpty())
        return fail(QStringLiteral("CompressFile: no file given"));
    QStringList names;
    for (const QString& file : files) {
        const QFileInfo info(file);
        if (!info.isFile() || !info.isReadable())
            return fail(QStringLiteral("CompressFile: %1 is not a readable file").arg(file));
        // Entries go in without folders; two files of one name would hide each other.
        if (names.contains(info.fileName(), Qt::CaseInsensitive))
            return fail(QStringLiteral("CompressFile: two files named %1").arg(info.fileName()));
        names.append(info.fileName());
    }
    if (!hostfiles::makePrivateFolder(QFileInfo(Dst).absolutePath()))
        return fail(QStringLiteral("CompressFile: cannot create the folder of %1").arg(Dst));

    QString missing;
    const TZipLibrary* zip = TZipLibrary::Library().Get(missing);
    if (!zip)
        return fail(QStringLiteral("CompressFile: ") + missing);
    // libzip makes a new archive with the umask's rights and a replacing one with those of the
    // file it replaces, from the first byte: so that file is made 0600 first. The archive may
    // hold a ticket or a password.
    const bool existed = QFileInfo::exists(Dst) || QFileInfo(Dst).isSymLink();
    if (!hostfiles::makePrivateFile(Dst))
        return fail(QStringLiteral("CompressFile: cannot create %1").arg(Dst));
    bool written = false;
    const auto placeholder = qScopeGuard([&] {
        if (!written && !existed)
            QFile::remove(Dst);
    });
    int code = 0;
    // libzip writes to a temporary file and renames it on close: no partial archive is left.
    ZipPtr z(zip->open(QFile::encodeName(Dst).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code), ZipCloser{zip});
    if (!z)
        return fail(QStringLiteral("CompressFile: cannot create %1: %2").arg(Dst, zipErrorText(*zip, code)));
    for (qsizetype i = 0; i < files.size(); ++i) {
        zip_source_t* src = zip->source_file(z.get(), QFile::encodeName(files[i]).constData(), 0, -1);
        if (!src)
            return fail(QStringLiteral("CompressFile: cannot read %1: %2")
                            .arg(files[i], QString::fromLocal8Bit(zip->strerror(z.get()))));
        if (zip->file_add(z.get(), names[i].toUtf8().constData(), src, ZIP_FL_ENC_UTF_8) < 0) {
            zip->source_free(src);
            return fail(QStringLiteral("CompressFile: cannot add %1: %2")
                            .arg(files[i], QString::fromLocal8Bit(zip->strerror(z.get()))));
        }
    }
    if (zip->close(z.get()) != 0)
        return fail(QStringLiteral("CompressFile: cannot write %1: %2")
                        .arg(Dst, QString::fromLocal8Bit(zip->strerror(z.get()))));
    z.release(); // closed
    written = true;
    return true;
}

bool TCommonFunctions::unzipTo(const QString& ZipFile, const QString& DestDir, QStringList& Paths, QString& Error)
{
    using namespace exchangelimits;
    Paths.clear();
    const TZipLibrary* zip = TZipLibrary::Library().Get(Error);
    if (!zip)
        return false;
    int code = 0;
    ZipPtr z(zip->open(QFile::encodeName(ZipFile).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code), ZipCloser{zip});
    if (!z) {
        Error = QStringLiteral("cannot open %1: %2").arg(ZipFile, zipErrorText(*zip, code));
        return false;
    }
    const zip_int64_t count = zip->get_num_entries(z.get(), 0);
    if (count > MAX_ENTRIES) {
        Error = QStringLiteral("%1 holds %2 entries, more than %3").arg(ZipFile).arg(count).arg(MAX_ENTRIES);
        return false;
    }

    // Every entry is checked before anything is made: one refused entry refuses the archive.
    struct Entry
    {
        zip_uint64_t index;
        QString relative;
        bool isDir;
    };
    std::vector<Entry> entries;
    zip_uint64_t declared = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        const QString raw = entryName(*zip, z.get(), index);
        const QString rel = safeRelativeName(raw);
        if (rel.isEmpty()) {
            Error = QStringLiteral("unsafe entry name \"%1\" in %2").arg(shownName(raw), ZipFile);
            return false;
        }
        // What the directory declares only refuses early; what is inflated is counted below.
        zip_stat_t st;
        zip->stat_init(&st);
        if (zip->stat_index(z.get(), index, 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE)) {
            declared += st.size;
            if (st.size > static_cast<zip_uint64_t>(MAX_DOCUMENT_BYTES)
                || declared > static_cast<zip_uint64_t>(MAX_UNPACKED_BYTES)) {
                Error = QStringLiteral("%1 unpacks to more than %2 bytes an entry or %3 in all")
                            .arg(ZipFile)
                            .arg(MAX_DOCUMENT_BYTES)
                            .arg(MAX_UNPACKED_BYTES);
                return false;
            }
        }
        entries.push_back({index, rel.endsWith(u'/') ? rel.chopped(1) : rel, rel.endsWith(u'/')});
    }
    const QString dest = QDir::cleanPath(QFileInfo(DestDir).absoluteFilePath());
    if (QFileInfo(dest).exists()) {
        // A symbolic link already in the folder must not carry an entry elsewhere.
        const QString canonicalDest = QFileInfo(dest).canonicalFilePath();
        for (const Entry& e : entries) {
            if (canonicalDest.isEmpty() || !QFileInfo(canonicalDest).isDir()
                || !landsInside(canonicalDest, e.relative, e.isDir)) {
                Error = QStringLiteral("\"%1\" would not land inside %2").arg(shownName(e.relative), DestDir);
                return false;
            }
        }
    }

    TMadeFolders folders;
    // Written beside their names and put in place only when every entry is whole.
    std::vector<std::unique_ptr<platform::TPrivateSaveFile>> written;
    const auto refuse = [&](const QString& why) {
        Error = why;
        written.clear();
        folders.removeAll();
        Paths.clear();
        return false;
    };
    if (!folders.make(dest))
        return refuse(QStringLiteral("cannot create %1").arg(DestDir));
    std::array<char, 64 * 1024> buf{};
    qint64 total = 0;
    for (const Entry& e : entries) {
        const QString target = dest + u'/' + e.relative;
        if (!folders.make(e.isDir ? target : QFileInfo(target).absolutePath()))
            return refuse(
                QStringLiteral("cannot create the folder of \"%1\" inside %2").arg(shownName(e.relative), DestDir));
        if (e.isDir)
            continue;
        // Held by the list from the start, so that a refusal drops it before its folder goes.
        auto* file = written.emplace_back(std::make_unique<platform::TPrivateSaveFile>(target, TRANSIENT)).get();
        if (!file->open())
            return refuse(file->errorString());
        zip_file_t* zf = zip->fopen_index(z.get(), e.index, 0);
        if (!zf)
            return refuse(QStringLiteral("cannot read \"%1\": %2")
                              .arg(shownName(e.relative), QString::fromLocal8Bit(zip->strerror(z.get()))));
        qint64 entryBytes = 0;
        zip_int64_t n = 0;
        QString why;
        while ((n = zip->fread(zf, buf.data(), buf.size())) > 0) {
            entryBytes += n;
            total += n;
            if (entryBytes > MAX_DOCUMENT_BYTES || total > MAX_UNPACKED_BYTES) {
                why = QStringLiteral("\"%1\" unpacks to more than %2 bytes an entry or %3 in all")
                          .arg(shownName(e.relative))
                          .arg(MAX_DOCUMENT_BYTES)
                          .arg(MAX_UNPACKED_BYTES);
                break;
            }
            if (!file->write({buf.data(), static_cast<qsizetype>(n)})) {
                why = file->errorString();
                break;
            }
        }
        if (why.isEmpty() && n < 0)
            why = QStringLiteral("cannot read \"%1\": %2")
                      .arg(shownName(e.relative), QString::fromLocal8Bit(zip->file_strerror(zf)));
        zip->fclose(zf);
        if (!why.isEmpty())
            return refuse(why);
    }
    for (const auto& file : written) {
        if (!file->commit()) {
            for (const QString& p : Paths)
                QFile::remove(p);
            return refuse(file->errorString());
        }
        if (!Paths.contains(file->fileName()))
            Paths.append(file->fileName());
    }
    return true;
}

bool TCommonFunctions::UnzipFile(const QString& ZipFile, const QString& DestDir, QString& Files)
{
    lastError_.clear();
    Files.clear();
    QStringList paths;
    QString error;
    // Callers may end the folder with a backslash; on this system it would be part of a name.
    QString dest = DestDir;
    dest.replace(u'\\', u'/');
    if (!unzipTo(ZipFile, dest, paths, error))
        return fail(QStringLiteral("UnzipFile: ") + error);
    // One a line, as the host's string lists write their text.
    for (const QString& p : paths)
        Files += QDir::toNativeSeparators(p) + QStringLiteral("\r\n");
    return true;
}
