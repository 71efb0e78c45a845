#include "host/qvhost/TDataFolderLock.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

TDataFolderLock::TDataFolderLock(const QString& DataFolder)
    : fileName_(QDir(DataFolder).filePath(QStringLiteral("qvhost.lock")))
{
}

TDataFolderLock::~TDataFolderLock()
{
    // Closing releases the lock; the file stays, as removing it could let a second process lock a
    // file that a third one no longer sees.
    if (fd_ >= 0)
        ::close(fd_);
}

TDataFolderLock::TResult TDataFolderLock::TryLock()
{
    if (fd_ >= 0)
        return TResult::Locked;
    holder_ = 0;
    const int fd = ::open(QFile::encodeName(fileName_).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        error_ = QString::fromLocal8Bit(std::strerror(errno));
        return TResult::Failed;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int why = errno;
        if (why == EWOULDBLOCK) {
            // The holder's id is the file's first line.
            char text[32] = {};
            const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
            bool number = false;
            const qint64 pid = n > 0 ? QByteArray(text, n).split('\n').value(0).trimmed().toLongLong(&number) : 0;
            holder_ = number && pid > 0 ? pid : 0;
        } else {
            error_ = QString::fromLocal8Bit(std::strerror(why));
        }
        ::close(fd);
        return why == EWOULDBLOCK ? TResult::Held : TResult::Failed;
    }
    // The folder is the user's alone, this file too, whatever an older one's rights were.
    ::fchmod(fd, S_IRUSR | S_IWUSR);
    // Held all the same when this fails: only the refusal of a second start loses the id.
    const QByteArray pid = QByteArray::number(QCoreApplication::applicationPid()) + '\n';
    [[maybe_unused]] const bool named =
        ::ftruncate(fd, 0) == 0 && ::pwrite(fd, pid.constData(), size_t(pid.size()), 0) == pid.size();
    fd_ = fd;
    return TResult::Locked;
}
