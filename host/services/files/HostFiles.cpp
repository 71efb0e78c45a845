#include "host/services/files/HostFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace hostfiles {

namespace {

constexpr mode_t privateFolderMode = S_IRWXU;
constexpr mode_t privateFileMode = S_IRUSR | S_IWUSR;

QByteArray nativePath(const QString& path)
{
    return QFile::encodeName(path);
}

bool isFolder(const QByteArray& path)
{
    struct stat st
    {
    };
    return ::stat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

// chmod on the entry itself, never through a link that replaced it meanwhile.
bool setMode(const QByteArray& path, mode_t mode)
{
    if (::fchmodat(AT_FDCWD, path.constData(), mode, AT_SYMLINK_NOFOLLOW) == 0)
        return true;
    // Without /proc glibc cannot change a mode without following links; the caller saw no link.
    return (errno == EOPNOTSUPP || errno == ENOSYS) && ::chmod(path.constData(), mode) == 0;
}

// 1 when the entry was changed, 0 when it was private already or a link, -1 on failure.
int restrictEntry(const QByteArray& path)
{
    struct stat st
    {
    };
    if (::lstat(path.constData(), &st) != 0)
        return -1;
    if (S_ISLNK(st.st_mode) || (st.st_mode & (S_IRWXG | S_IRWXO)) == 0)
        return 0;
    return setMode(path, st.st_mode & S_IRWXU) ? 1 : -1;
}

} // namespace

bool makePrivateFolder(const QString& folder)
{
    if (folder.isEmpty())
        return false;
    const QString absolute = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    if (isFolder(nativePath(absolute)))
        return true;
    // Each missing level is made here, so that none of them is made with the umask's rights.
    const QStringList parts = absolute.split(u'/', Qt::SkipEmptyParts);
    QString path;
    for (const QString& part : parts) {
        path += u'/' + part;
        const QByteArray native = nativePath(path);
        if (isFolder(native))
            continue;
        if (::mkdir(native.constData(), privateFolderMode) == 0) {
            if (!setMode(native, privateFolderMode))
                return false;
        } else if (errno != EEXIST || !isFolder(native)) {
            return false;
        }
    }
    return true;
}

bool makePrivateFile(const QString& file)
{
    const QFileInfo info(file);
    if (!makePrivateFolder(info.absolutePath()))
        return false;
    const QByteArray native = nativePath(info.absoluteFilePath());
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, privateFileMode);
    if (fd >= 0) {
        // The umask may have taken the owner's write right as well.
        const bool ok = ::fchmod(fd, privateFileMode) == 0;
        ::close(fd);
        return ok;
    }
    return errno == EEXIST && restrictEntry(native) >= 0;
}

bool restrictToOwner(const QString& path)
{
    return restrictEntry(nativePath(path)) >= 0;
}

int restrictTree(const QString& folder, int* failed)
{
    int changed = 0;
    int failures = 0;
    auto count = [&](int answer) {
        if (answer > 0)
            ++changed;
        else if (answer < 0)
            ++failures;
    };
    if (!QFileInfo(folder).isDir() || QFileInfo(folder).isSymLink()) {
        if (failed)
            *failed = 0;
        return 0;
    }
    count(restrictEntry(nativePath(folder)));
    // Links are not followed: what they point at is not the host's.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        count(restrictEntry(nativePath(it.next())));
    if (failed)
        *failed = failures;
    return changed;
}

bool saveFile(const QString& path, const QByteArray& data, QString& error)
{
    const QFileInfo info(path);
    if (!makePrivateFolder(info.absolutePath())) {
        error = QStringLiteral("cannot create the folder of %1").arg(path);
        return false;
    }
    // Made first as 0600, so the saved file takes over those rights.
    const bool existed = info.exists() || info.isSymLink();
    if (!existed && !makePrivateFile(path)) {
        error = QStringLiteral("cannot create %1").arg(path);
        return false;
    }
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size() || !f.commit()) {
        error = QStringLiteral("cannot write %1: %2").arg(path, f.errorString());
        if (!existed)
            QFile::remove(path);
        return false;
    }
    if (!existed && !restrictToOwner(path)) {
        error = QStringLiteral("cannot restrict %1 to its owner").arg(path);
        return false;
    }
    return true;
}

} // namespace hostfiles
