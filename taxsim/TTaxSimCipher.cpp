#include "taxsim/TTaxSimCipher.h"

#include <QFile>

#include <sodium.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::array<unsigned char, 4> MAGIC{'Q', 'V', 'E', '1'};
constexpr std::size_t CHUNK = 64 * 1024;
constexpr std::size_t ABYTES = crypto_secretstream_xchacha20poly1305_ABYTES;
constexpr std::size_t HEADERBYTES = crypto_secretstream_xchacha20poly1305_HEADERBYTES;
constexpr std::size_t KEYBYTES = crypto_secretstream_xchacha20poly1305_KEYBYTES;
constexpr int KEY_HEX_CHARS = 64;

using TKey = std::array<unsigned char, KEYBYTES>;

struct TKeyWiper
{
    TKey& key;
    ~TKeyWiper() { sodium_memzero(key.data(), key.size()); }
};

// BLAKE2b of the key text, keyed with "qvhost file key, mode N": each mode has its own key.
bool deriveKey(const QString& keyText, int mode, TKey& key)
{
    if (keyText.isEmpty() || (mode != 0 && mode != 1) || sodium_init() < 0)
        return false;
    const QByteArray text = keyText.toUtf8();
    const QByteArray context = QByteArrayLiteral("qvhost file key, mode ") + QByteArray::number(mode);
    return crypto_generichash(key.data(), key.size(), reinterpret_cast<const unsigned char*>(text.constData()),
                              static_cast<unsigned long long>(text.size()),
                              reinterpret_cast<const unsigned char*>(context.constData()),
                              static_cast<std::size_t>(context.size()))
        == 0;
}

QString errnoText()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

bool TTaxSimCipher::LoadKeyFile(const QString& FileName, QString& KeyText, QString& Error)
{
    KeyText.clear();
    const QByteArray path = QFile::encodeName(FileName);
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        Error = QStringLiteral("cannot open the key file %1: %2").arg(FileName, errnoText());
        return false;
    }
    struct stat st
    {
    };
    const bool statOk = ::fstat(fd, &st) == 0;
    if (!statOk || !S_ISREG(st.st_mode)) {
        ::close(fd);
        Error = QStringLiteral("the key file %1 is not a regular file").arg(FileName);
        return false;
    }
    if (st.st_uid != ::getuid() || (st.st_mode & 077) != 0) {
        ::close(fd);
        Error = QStringLiteral("the key file %1 must belong to this user and be readable by nobody else (mode 0600)")
                    .arg(FileName);
        return false;
    }
    char buf[KEY_HEX_CHARS + 2];
    ssize_t got = 0;
    while (got < static_cast<ssize_t>(sizeof buf)) {
        const ssize_t n = ::read(fd, buf + got, sizeof buf - static_cast<std::size_t>(got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += n;
    }
    ::close(fd);
    bool ok = got == KEY_HEX_CHARS || (got == KEY_HEX_CHARS + 1 && buf[KEY_HEX_CHARS] == '\n');
    for (int i = 0; ok && i < KEY_HEX_CHARS; ++i) {
        const char c = buf[i];
        ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    }
    if (ok)
        KeyText = QString::fromLatin1(buf, KEY_HEX_CHARS);
    sodium_memzero(buf, sizeof buf);
    if (!ok)
        Error = QStringLiteral("the key file %1 does not hold 64 hex digits").arg(FileName);
    return ok;
}

QByteArray TTaxSimCipher::Encipher(const QByteArray& Plain, const QString& KeyText, int Mode)
{
    TKey key{};
    TKeyWiper wiper{key};
    if (!deriveKey(KeyText, Mode, key))
        return {};
    QByteArray out;
    out.append(reinterpret_cast<const char*>(MAGIC.data()), MAGIC.size());
    out.append(static_cast<char>(Mode));
    std::array<unsigned char, HEADERBYTES> header{};
    crypto_secretstream_xchacha20poly1305_state state;
    crypto_secretstream_xchacha20poly1305_init_push(&state, header.data(), key.data());
    out.append(reinterpret_cast<const char*>(header.data()), header.size());
    const auto total = static_cast<std::size_t>(Plain.size());
    std::vector<unsigned char> buf(CHUNK + ABYTES);
    std::size_t pos = 0;
    do {
        const std::size_t n = std::min(CHUNK, total - pos);
        const bool last = pos + n == total;
        unsigned long long written = 0;
        crypto_secretstream_xchacha20poly1305_push(
            &state, buf.data(), &written, reinterpret_cast<const unsigned char*>(Plain.constData()) + pos, n, nullptr,
            0, last ? crypto_secretstream_xchacha20poly1305_TAG_FINAL : 0);
        out.append(reinterpret_cast<const char*>(buf.data()), static_cast<qsizetype>(written));
        pos += n;
    } while (pos < total);
    sodium_memzero(&state, sizeof state);
    return out;
}

bool TTaxSimCipher::Decipher(const QByteArray& Cipher, const QString& KeyText, int Mode, QByteArray& Plain)
{
    Plain.clear();
    const std::size_t lead = MAGIC.size() + 1 + HEADERBYTES;
    const auto total = static_cast<std::size_t>(Cipher.size());
    if (total < lead + ABYTES)
        return false;
    const auto* data = reinterpret_cast<const unsigned char*>(Cipher.constData());
    if (!std::equal(MAGIC.begin(), MAGIC.end(), data) || data[MAGIC.size()] != static_cast<unsigned char>(Mode))
        return false;
    TKey key{};
    TKeyWiper wiper{key};
    if (!deriveKey(KeyText, Mode, key))
        return false;
    crypto_secretstream_xchacha20poly1305_state state;
    if (crypto_secretstream_xchacha20poly1305_init_pull(&state, data + MAGIC.size() + 1, key.data()) != 0)
        return false;
    QByteArray out;
    std::vector<unsigned char> buf(CHUNK);
    std::size_t pos = lead;
    bool final = false;
    while (pos < total) {
        if (final)
            return false;
        const std::size_t n = std::min(CHUNK + ABYTES, total - pos);
        unsigned long long got = 0;
        unsigned char tag = 0;
        if (n < ABYTES
            || crypto_secretstream_xchacha20poly1305_pull(&state, buf.data(), &got, &tag, data + pos, n, nullptr, 0)
                != 0)
            return false;
        out.append(reinterpret_cast<const char*>(buf.data()), static_cast<qsizetype>(got));
        final = tag == crypto_secretstream_xchacha20poly1305_TAG_FINAL;
        pos += n;
    }
    sodium_memzero(&state, sizeof state);
    if (!final)
        return false;
    Plain = std::move(out);
    return true;
}
