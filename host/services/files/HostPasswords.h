#pragma once

#include <QString>

// Passwords and PINs the host keeps only as crypto_pwhash strings (interactive limits). The plain
// text's bytes are wiped once hashed or checked. Callers start libsodium first (sodium_init).
namespace hostpasswords {

// The hash of plain; false when libsodium has no memory for it.
bool hash(const QString& plain, QString& hashText);
// True when plain is the password hashText was made of.
bool matches(const QString& hashText, const QString& plain);

} // namespace hostpasswords
