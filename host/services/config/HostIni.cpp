#include "host/services/config/HostIni.h"

#include "host/services/files/HostFiles.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSettings>
#include <QStringDecoder>
#include <QStringList>

#include <ctime>
#include <memory>
#include <mutex>

#include <sys/stat.h>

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

// What says that a file is still the one read: its identity, size and times of change.
struct TFileStamp
{
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};

    bool operator==(const TFileStamp& o) const
    {
        return exists == o.exists && device == o.device && inode == o.inode && size == o.size
            && modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec
            && changed.tv_sec == o.changed.tv_sec && changed.tv_nsec == o.changed.tv_nsec;
    }
};

TFileStamp stampOf(const QString& fileName)
{
    TFileStamp stamp;
    struct stat st
    {
    };
    if (::stat(QFile::encodeName(fileName).constData(), &st) != 0)
        return stamp;
    stamp.exists = true;
    stamp.device = st.st_dev;
    stamp.inode = st.st_ino;
    stamp.size = st.st_size;
    stamp.modified = st.st_mtim;
    stamp.changed = st.st_ctim;
    return stamp;
}

// A file's keys and values as QSettings reads them ("Section/key"), kept while its stamp holds.
struct TSnapshot
{
    TFileStamp stamp;
    QHash<QString, QVariant> values;
};

// The files read, by name. A file written within this long before it was read is read again
// next time: a change made in the same tick of the file system's clock, keeping the size, would
// leave the stamp as it was.
constexpr qint64 SettledNs = 2'000'000'000;
std::mutex gCacheLock;
QHash<QString, std::shared_ptr<const TSnapshot>> gCache;

qint64 nanos(const timespec& t)
{
    return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

bool settled(const TFileStamp& stamp)
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return nanos(now) - nanos(stamp.modified) > SettledNs;
}

void forget(const QString& fileName)
{
    std::lock_guard guard(gCacheLock);
    gCache.remove(fileName);
}

// QSettings' own name of a key in a section: slashes collapsed and trimmed.
QString keyPath(const QString& section, const QString& key)
{
    QStringList parts = section.split(u'/', Qt::SkipEmptyParts);
    parts += key.split(u'/', Qt::SkipEmptyParts);
    return parts.join(u'/');
}

// The values of the file as it is now; null when it is damaged and could not be set aside.
std::shared_ptr<const TSnapshot> snapshot(const QString& fileName)
{
    const TFileStamp stamp = stampOf(fileName);
    {
        std::lock_guard guard(gCacheLock);
        if (const auto found = gCache.constFind(fileName); found != gCache.constEnd() && (*found)->stamp == stamp)
            return *found;
    }
    if (!usable(fileName))
        return nullptr;
    // Stamped before it is read: a change while it is read makes the next read read it again.
    auto read = std::make_shared<TSnapshot>();
    read->stamp = stampOf(fileName);
    {
        QSettings settings(fileName, QSettings::IniFormat);
        for (const QString& key : settings.allKeys())
            read->values.insert(key, settings.value(key));
    }
    std::lock_guard guard(gCacheLock);
    if (settled(read->stamp))
        gCache.insert(fileName, read);
    else
        gCache.remove(fileName);
    return read;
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
    const QFileInfo info(fileName);
    // A folder of the name is no file to read, and stays.
    if (!info.exists() || info.isDir())
        return false;
    QString reason;
    if (!info.isFile()) {
        // A named pipe, a socket or a device: opening a pipe to read it would wait for ever.
        reason = QStringLiteral("不是普通文件");
    } else {
        QFile f(fileName);
        if (!f.open(QIODevice::ReadOnly))
            return false;
        // One byte past the bound is enough to know the file is too large.
        const QByteArray bytes = f.read(MaxFileBytes + 1);
        f.close();
        reason = damage(bytes);
    }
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
    forget(fileName);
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
    if (key.isEmpty())
        return fallback;
    const auto values = snapshot(fileName);
    if (!values)
        return fallback;
    return values->values.value(keyPath(section, key), fallback);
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
    {
        QSettings settings(fileName, QSettings::IniFormat);
        settings.beginGroup(section);
        settings.setValue(key, value);
        settings.endGroup();
        settings.sync();
    }
    forget(fileName);
}

void remove(const QString& fileName, const QString& section, const QString& key)
{
    if (key.isEmpty() || !usable(fileName))
        return;
    {
        QSettings settings(fileName, QSettings::IniFormat);
        settings.beginGroup(section);
        settings.remove(key);
        settings.endGroup();
        settings.sync();
    }
    forget(fileName);
}

} // namespace hostini
