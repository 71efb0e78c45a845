#pragma once

#include <QByteArray>
#include <QtEndian>

namespace taxsimtest {

// The zip archive with every entry's uncompressed size, in its local header and in the central
// directory, changed to Declared: an archive that lies about what it inflates to.
inline QByteArray WithDeclaredSize(QByteArray Zip, quint32 Declared)
{
    for (qsizetype at = 0; (at = Zip.indexOf("PK\x03\x04", at)) >= 0; at += 4) {
        if (at + 26 <= Zip.size())
            qToLittleEndian(Declared, Zip.data() + at + 22);
    }
    for (qsizetype at = 0; (at = Zip.indexOf("PK\x01\x02", at)) >= 0; at += 4) {
        if (at + 28 <= Zip.size())
            qToLittleEndian(Declared, Zip.data() + at + 24);
    }
    return Zip;
}

} // namespace taxsimtest
