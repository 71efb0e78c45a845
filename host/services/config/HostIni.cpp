#include "host/services/config/HostIni.h"

#include "host/services/files/HostFiles.h"

#include <QSettings>
#include <QStringList>

namespace hostini {

QVariant read(const QString& fileName, const QString& section, const QString& key, const QVariant& fallback)
{
    if (key.isEmpty())
        return fallback;
    QSettings settings(fileName, QSettings::IniFormat);
    settings.beginGroup(section);
    return settings.value(key, fallback);
}

QString readText(const QString& fileName, const QString& section, const QString& key, const QString& fallback)
{
    const QVariant value = read(fileName, section, key, fallback);
    if (value.userType() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1Char(','));
    return value.toString();
}

QVariant readTyped(const QString& fileName, const QString& section, const QString& key, const QVariant& fallback)
{
    if (fallback.userType() == QMetaType::QString)
        return readText(fileName, section, key, fallback.toString());
    QVariant typed = read(fileName, section, key, fallback);
    if (!typed.isValid() || !typed.convert(fallback.metaType()))
        return fallback;
    return typed;
}

bool writeTyped(const QString& fileName, const QString& section, const QString& key, const QVariant& value,
                const QVariant& fallback)
{
    QVariant typed = value;
    if (!typed.convert(fallback.metaType()))
        return false;
    write(fileName, section, key, typed);
    return true;
}

void write(const QString& fileName, const QString& section, const QString& key, const QVariant& value)
{
    if (key.isEmpty())
        return;
    // Made 0600 before QSettings writes it, so that its saving keeps those rights.
    hostfiles::makePrivateFile(fileName);
    QSettings settings(fileName, QSettings::IniFormat);
    settings.beginGroup(section);
    settings.setValue(key, value);
    settings.endGroup();
    settings.sync();
}

void remove(const QString& fileName, const QString& section, const QString& key)
{
    if (key.isEmpty())
        return;
    QSettings settings(fileName, QSettings::IniFormat);
    settings.beginGroup(section);
    settings.remove(key);
    settings.endGroup();
    settings.sync();
}

} // namespace hostini
