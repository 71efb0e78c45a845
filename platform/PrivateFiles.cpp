#include "platform/PrivateFiles.h"

#include "platform/TPrivateSaveFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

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

} // namespace

bool MakePrivateFolder(const QString& Folder)
{
    if (Folder.isEmpty())
        return false;
    const QString absolute = QDir::cleanPath(QFileInfo(Folder).absoluteFilePath());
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

bool MakePrivateFile(const QString& File)
{
    const QFileInfo info(File);
    if (!MakePrivateFolder(info.absolutePath()))
        return false;
    const QByteArray native = nativePath(info.absoluteFilePath());
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, privateFileMode);
    if (fd >= 0) {
        // The umask may have taken the owner's write right as well.
        const bool ok = ::fchmod(fd, privateFileMode) == 0;
        ::close(fd);
        return ok;
    }
    return errno == EEXIST && RestrictToOwner(info.absoluteFilePath()) >= 0;
}

int RestrictToOwner(const QString& Path)
{
    const QByteArray native = nativePath(Path);
    struct stat st
    {
    };
    if (::lstat(native.constData(), &st) != 0)
        return -1;
    if (S_ISLNK(st.st_mode) || (st.st_mode & (S_IRWXG | S_IRWXO)) == 0)
        return 0;
    return setMode(native, st.st_mode & S_IRWXU) ? 1 : -1;
}

bool WritePrivateFile(const QString& FileName, const QByteArray& Data, QString* Error)
{
    TPrivateSaveFile out(FileName);
    if (out.open() && out.write(Data) && out.commit())
        return true;
    if (Error)
        *Error = out.errorString();
    return false;
}

} // namespace platform
