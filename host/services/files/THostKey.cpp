#include "host/services/files/THostKey.h"

#include "host/services/files/HostFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sodium.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int keyBytes = crypto_secretbox_KEYBYTES;
constexpr int hexChars = 2 * keyBytes;

QString errnoText()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Wipes a buffer that held key or plain text before Qt frees it.
void wipe(QByteArray& bytes)
{
    if (!bytes.isEmpty())
        sodium_memzero(bytes.data(), static_cast<size_t>(bytes.size()));
    bytes.clear();
}

bool writeAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

} // namespace

THostKey::THostKey(QString fileName)
    : fileName_(std::move(fileName))
{
}

THostKey::~THostKey()
{
    wipe(key_);
}

QString THostKey::fileNameIn(const QString& dataFolder)
{
    return QDir(dataFolder).filePath(QStringLiteral("host.key"));
}

QString THostKey::lastError() const
{
    std::lock_guard guard(lock_);
    return lastError_;
}

QString THostKey::Text()
{
    std::lock_guard guard(lock_);
    if (!loadLocked())
        return {};
    char hex[hexChars + 1];
    sodium_bin2hex(hex, sizeof hex, reinterpret_cast<const unsigned char*>(key_.constData()), keyBytes);
    const QString text = QString::fromLatin1(hex, hexChars);
    sodium_memzero(hex, sizeof hex);
    return text;
}

QString THostKey::Seal(const QString& plain)
{
    std::lock_guard guard(lock_);
    if (!loadLocked())
        return {};
    QByteArray message = plain.toUtf8();
    QByteArray out(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + message.size(), Qt::Uninitialized);
    auto* nonce = reinterpret_cast<unsigned char*>(out.data());
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(message.constData()),
                          static_cast<unsigned long long>(message.size()), nonce,
                          reinterpret_cast<const unsigned char*>(key_.constData()));
    wipe(message);
    return QString::fromLatin1(out.toBase64());
}

bool THostKey::Open(const QString& sealed, QString& plain)
{
    plain.clear();
    std::lock_guard guard(lock_);
    if (!loadLocked())
        return false;
    const auto decoded = QByteArray::fromBase64Encoding(sealed.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES)
        return false;
    const QByteArray& box = decoded.decoded;
    const auto* nonce = reinterpret_cast<const unsigned char*>(box.constData());
    const auto cipherSize = box.size() - crypto_secretbox_NONCEBYTES;
    QByteArray message(cipherSize - crypto_secretbox_MACBYTES, Qt::Uninitialized);
    const bool ok =
        crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(message.data()),
                                   nonce + crypto_secretbox_NONCEBYTES, static_cast<unsigned long long>(cipherSize),
                                   nonce, reinterpret_cast<const unsigned char*>(key_.constData()))
        == 0;
    if (ok)
        plain = QString::fromUtf8(message);
    wipe(message);
    return ok;
}

bool THostKey::loadLocked()
{
    if (key_.size() == keyBytes)
        return true;
    if (sodium_init() < 0) {
        lastError_ = QStringLiteral("libsodium cannot be initialised");
        return false;
    }
    const QByteArray path = QFile::encodeName(fileName_);
    // Without blocking: a named pipe in the key's place would wait for ever for a writer. What is
    // opened is then read only when it is a regular file.
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd >= 0) {
        const bool ok = readLocked(fd);
        ::close(fd);
        return ok;
    }
    if (errno != ENOENT) {
        lastError_ = QStringLiteral("cannot open the key file %1: %2").arg(fileName_, errnoText());
        return false;
    }
    return createLocked();
}

bool THostKey::readLocked(int fd)
{
    struct stat st
    {
    };
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        lastError_ = QStringLiteral("the key file %1 is not a regular file").arg(fileName_);
        return false;
    }
    // A copy that others could read is tightened rather than trusted as it is.
    if ((st.st_mode & 077) != 0 && ::fchmod(fd, S_IRUSR | S_IWUSR) != 0) {
        lastError_ = QStringLiteral("cannot restrict the key file %1: %2").arg(fileName_, errnoText());
        return false;
    }
    char hex[hexChars + 2];
    ssize_t got = 0;
    while (got < static_cast<ssize_t>(sizeof hex)) {
        const ssize_t n = ::read(fd, hex + got, sizeof hex - static_cast<size_t>(got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += n;
    }
    // 64 digits, optionally one line break; anything else is not ours to guess at.
    const bool shapeOk = got == hexChars || (got == hexChars + 1 && hex[hexChars] == '\n');
    QByteArray bytes(keyBytes, Qt::Uninitialized);
    size_t binLen = 0;
    const bool ok = shapeOk
        && sodium_hex2bin(reinterpret_cast<unsigned char*>(bytes.data()), keyBytes, hex, hexChars, nullptr, &binLen,
                          nullptr)
            == 0
        && binLen == keyBytes;
    sodium_memzero(hex, sizeof hex);
    if (!ok) {
        wipe(bytes);
        // Not replaced: a new key would silently make every remembered password unreadable.
        lastError_ = QStringLiteral("the key file %1 is damaged; remove it to make a new key").arg(fileName_);
        return false;
    }
    key_ = std::move(bytes);
    return true;
}

bool THostKey::createLocked()
{
    const QString folder = QFileInfo(fileName_).absolutePath();
    if (!hostfiles::makePrivateFolder(folder)) {
        lastError_ = QStringLiteral("cannot create the folder %1").arg(folder);
        return false;
    }
    QByteArray bytes(keyBytes, Qt::Uninitialized);
    randombytes_buf(bytes.data(), keyBytes);
    char hex[hexChars + 2];
    sodium_bin2hex(hex, hexChars + 1, reinterpret_cast<const unsigned char*>(bytes.constData()), keyBytes);
    hex[hexChars] = '\n';

    // mkstemp makes the file 0600 from the start; link() then publishes it only if no other
    // process made a key meanwhile, so two hosts never end up with different keys.
    QByteArray temp = QFile::encodeName(fileName_) + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    bool written =
        fd >= 0 && ::fchmod(fd, S_IRUSR | S_IWUSR) == 0 && writeAll(fd, hex, hexChars + 1) && ::fsync(fd) == 0;
    sodium_memzero(hex, sizeof hex);
    if (fd >= 0)
        ::close(fd);
    if (!written) {
        lastError_ = QStringLiteral("cannot write the key file %1: %2").arg(fileName_, errnoText());
        if (fd >= 0)
            ::unlink(temp.constData());
        wipe(bytes);
        return false;
    }
    const QByteArray path = QFile::encodeName(fileName_);
    const bool linked = ::link(temp.constData(), path.constData()) == 0;
    const int linkErrno = errno;
    ::unlink(temp.constData());
    if (linked) {
        key_ = std::move(bytes);
        return true;
    }
    wipe(bytes);
    if (linkErrno != EEXIST) {
        errno = linkErrno;
        lastError_ = QStringLiteral("cannot create the key file %1: %2").arg(fileName_, errnoText());
        return false;
    }
    const int existing = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (existing < 0) {
        lastError_ = QStringLiteral("cannot open the key file %1: %2").arg(fileName_, errnoText());
        return false;
    }
    const bool ok = readLocked(existing);
    ::close(existing);
    return ok;
}
