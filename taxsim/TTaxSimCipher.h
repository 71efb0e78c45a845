#pragma once

#include <QByteArray>
#include <QString>

// The host's file cipher, as the tax authority's side of the exchange sees it: the key is the
// installation's, read from the key file the host keeps (64 hex digits, owner-only); mode 1 is
// the request and reply of an exchange, mode 0 a download's archive. The layout is written down
// in taxsim/README.md.
class TTaxSimCipher
{
public:
    // False, with Error, when the file is missing, not a regular file, not the user's own, readable
    // or writable by others, or not 64 hex digits (one line break may follow).
    static bool LoadKeyFile(const QString& FileName, QString& KeyText, QString& Error);

    // Empty when the key is empty or the mode is neither 0 nor 1.
    static QByteArray Encipher(const QByteArray& Plain, const QString& KeyText, int Mode);
    // False when the data is damaged, truncated, or of another key or mode.
    static bool Decipher(const QByteArray& Cipher, const QString& KeyText, int Mode, QByteArray& Plain);
};
