#include "host/services/config/HostIni.h"

#include "host/services/files/HostFiles.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringDecoder>

#include <mutex>

namespace hostini {

namespace {

std::mutex gLock;
std::function<void(const TDamagedFile&)> gObserver;

// Sets a damaged file aside before the caller opens it: false when the file is damaged and stays
// where it is, so that nothing of it is read or written over.
bool usable(const QString& fileName)
{
    TDamagedFile found;
    const bool moved = setAsideIfDamaged(fileName, &found);
    if (found.reason.isEmpty())
        return true;
    std::function<void(const TDamagedFile&)> observer;
    {
        std::lock_guard guard(gLock);
        observer = gObserver;
    }
    if (observer)
        observer(found);
    return moved;
}

// The controls QSettings writes as escapes; it writes DEL as it is.
bool isControl(char c)
{
    return static_cast<unsigned char>(c) < 0x20 && c != '\t';
}

} // namespace

QString damage(const QByteArray& bytes)
{
    if (bytes.size() > MaxFileBytes)
        return QStringLiteral("超过%1字节").arg(MaxFileBytes);
    QByteArrayView rest(bytes);
    if (rest.startsWith("\xEF\xBB\xBF"))
        rest = rest.sliced(3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    int number = 0;
    while (!rest.isEmpty()) {
        ++number;
        qsizetype end = 0;
        while (end < rest.size() && rest[end] != '\n' && rest[end] != '\r')
            ++end;
        const QByteArrayView line = rest.first(end);
        // CR LF ends one line, a CR alone or an LF alone one each.
        qsizetype next = end;
        if (next < rest.size())
            next += rest[next] == '\r' && next + 1 < rest.size() && rest[next + 1] == '\n' ? 2 : 1;
        rest = rest.sliced(next);

        for (const char c : line) {
            if (isControl(c))
                return QStringLiteral("第%1行含有控制字符").arg(number);
        }
        utf8.resetState();
        const QString text = QString(utf8(line)).trimmed();
        if (utf8.hasError())
            return QStringLiteral("第%1行含有不是UTF-8编码的字节").arg(number);
        if (text.isEmpty() || text.startsWith(u';') || text.startsWith(u'#'))
            continue;
        if (text.startsWith(u'[') && text.endsWith(u']'))
            continue;
        // Trimmed: a "=" past the first character has more than blanks before it.
        if (text.indexOf(u'=') > 0)
            continue;
        return QStringLiteral("第%1行既不是空行、注释、[节]，也不是“键=值”").arg(number);
    }
    return QString();
}

QString damageMessage(const TDamagedFile& file)
{
    if (file.keptAs.isEmpty())
        return QStringLiteral("配置文件%1已损坏（%2），且无法改名保存；现使用默认设置，设置的改动不会保存。")
            .arg(file.fileName, file.reason);
    return QStringLiteral("配置文件%1已损坏（%2），已改名保存为%3；现使用默认设置。")
        .arg(file.fileName, file.reason, file.keptAs);
}

bool setAsideIfDamaged(const QString& fileName, TDamagedFile* found)
{
    if (found)
        *found = TDamagedFile();
    std::lock_guard guard(gLock);
    QFile f(fileName);
    if (!QFileInfo(fileName).isFile() || !f.open(QIODevice::ReadOnly))
        return false;
    // One byte past the bound is enough to know the file is too large.
    const QByteArray bytes = f.read(MaxFileBytes + 1);
    f.close();
    const QString reason = damage(bytes);
    if (reason.isEmpty())
        return false;
    TDamagedFile damaged{fileName, QString(), reason};
    const QString stem = fileName + QStringLiteral(".damaged-")
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    // QFile::rename never replaces a file already there: an earlier set-aside file stays whole.
    for (int attempt = 1; attempt <= 100 && damaged.keptAs.isEmpty(); ++attempt) {
        const QString name = attempt == 1 ? stem : stem + QStringLiteral("-%1").arg(attempt);
        if (!QFileInfo::exists(name) && QFile::rename(fileName, name))
            damaged.keptAs = name;
    }
    if (found)
        *found = damaged;
    return !damaged.keptAs.isEmpty();
}

void setDamageObserver(std::function<void(const TDamagedFile&)> observer)
{
    std::lock_guard guard(gLock);
    gObserver = std::move(observer);
}

QVariant read(const QString& fileName, const QString& section, const QString& key, const QVariant& fallback)
{
    if (key.isEmpty() || !usable(fileName))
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
    if (key.isEmpty() || !usable(fileName))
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
    if (key.isEmpty() || !usable(fileName))
        return;
    QSettings settings(fileName, QSettings::IniFormat);
    settings.beginGroup(section);
    settings.remove(key);
    settings.endGroup();
    settings.sync();
}

} // namespace hostini
