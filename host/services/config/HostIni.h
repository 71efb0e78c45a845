#pragma once

#include <QString>
#include <QVariant>

// The host's INI files, through QSettings (UTF-8). Each call opens and syncs the file, so a value
// is on disk when the call returns and an edit by hand is seen by the next read.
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

} // namespace hostini
