#include "host/services/files/HostPasswords.h"

#include <QByteArray>

#include <sodium.h>

namespace {

// The password's UTF-8 bytes, wiped when it goes.
class TSecretBytes
{
public:
    explicit TSecretBytes(const QString& text)
        : bytes_(text.toUtf8())
    {
    }
    ~TSecretBytes()
    {
        if (!bytes_.isEmpty())
            sodium_memzero(bytes_.data(), static_cast<size_t>(bytes_.size()));
    }
    TSecretBytes(const TSecretBytes&) = delete;
    TSecretBytes& operator=(const TSecretBytes&) = delete;

    const char* data() const { return bytes_.constData(); }
    unsigned long long size() const { return static_cast<unsigned long long>(bytes_.size()); }

private:
    QByteArray bytes_;
};

} // namespace

namespace hostpasswords {

bool hash(const QString& plain, QString& hashText)
{
    char out[crypto_pwhash_STRBYTES];
    const TSecretBytes bytes(plain);
    if (crypto_pwhash_str(out, bytes.data(), bytes.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        return false;
    hashText = QString::fromLatin1(out);
    return true;
}

bool matches(const QString& hashText, const QString& plain)
{
    const QByteArray hashBytes = hashText.toLatin1();
    const TSecretBytes bytes(plain);
    return crypto_pwhash_str_verify(hashBytes.constData(), bytes.data(), bytes.size()) == 0;
}

} // namespace hostpasswords
