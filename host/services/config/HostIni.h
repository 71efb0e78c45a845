#pragma once

#include "host/services/HostServicesGlobal.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <functional>

// The host's INI files, through QSettings (UTF-8). A write opens and syncs the file, so a value is
// on disk when the call returns. A read reads the file once and keeps its values for as long as the
// file stays the one read (same file, size and times of change; one written within the last two
// seconds is read again every time), so an edit by hand is seen by the next read, and the host's
// own writes drop what was kept of the file at once.
//
// A file that does not parse is not read and never written over: each call first sets it aside,
// renamed with the time in its name, and then works on a file of its own as if there had been
// none, so the defaults hold. What does not parse is said by damage().
namespace hostini {

QVariant read(const QString& fileName, const QString& section, const QString& key, const QVariant& fallback);
// An unquoted value with commas in it comes back as one text, as it stands in the file.
QString readText(const QString& fileName, const QString& section, const QString& key, const QString& fallback);
// The stored value as the type of fallback, or fallback when there is none or it is not of that
// type (a hand-edited "abc" for a number).
QVariant readTyped(const QString& fileName, const QString& section, const QString& key, const QVariant& fallback);
// False, writing nothing, when value cannot be the type of fallback.
bool writeTyped(const QString& fileName, const QString& section, const QString& key, const QVariant& value,
                const QVariant& fallback);
void write(const QString& fileName, const QString& section, const QString& key, const QVariant& value);
void remove(const QString& fileName, const QString& section, const QString& key);

// The largest file the host reads as configuration.
constexpr qsizetype MaxFileBytes = 1024 * 1024;

// Why bytes do not parse as one of the host's INI files (in Chinese, naming the line), or empty
// when they do. They parse when they hold at most MaxFileBytes bytes of UTF-8 (a byte-order mark
// before the first line allowed) with no control character below 0x20 but tab, and each line
// (ended by LF, CR LF or CR), blanks trimmed, is
//   - empty,
//   - a comment: ";" or "#" first,
//   - a section: "[" first and "]" last,
//   - a key and its value: a "=" with more than blanks before it.
QVSERVICES_EXPORT QString damage(const QByteArray& bytes);

// A file that did not parse.
struct TDamagedFile
{
    QString fileName;
    QString keptAs; // where its bytes are now; empty when it could not be renamed
    QString reason; // damage()'s answer
};

// The message that tells the user of it, in Chinese, naming both files.
QVSERVICES_EXPORT QString damageMessage(const TDamagedFile& file);

// When the file exists and does not parse: renamed to its name, ".damaged-", the date and time
// (yyyyMMdd-HHmmss) and, when that name is taken, "-2", "-3" ...; true and found filled. A file that
// cannot be read at all is left alone. The observer is not told.
QVSERVICES_EXPORT bool setAsideIfDamaged(const QString& fileName, TDamagedFile* found = nullptr);

// Told of each file that the calls above set aside (or found damaged and could not move), in the
// thread that found it; an empty one tells nobody.
QVSERVICES_EXPORT void setDamageObserver(std::function<void(const TDamagedFile&)> observer);

} // namespace hostini
