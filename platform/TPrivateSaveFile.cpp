#include "platform/TPrivateSaveFile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace platform {

TPrivateSaveFile::TPrivateSaveFile(QString FileName, TDurability Durability)
    : fileName_(std::move(FileName))
    , durability_(Durability)
{
}

TPrivateSaveFile::~TPrivateSaveFile()
{
    cancel();
}

bool TPrivateSaveFile::fail(const QString& What)
{
    const int code = errno;
    error_ = QStringLiteral("%1 %2: %3").arg(What, fileName_, qt_error_string(code));
    return false;
}

bool TPrivateSaveFile::usable()
{
    if (fd_ >= 0 && error_.isEmpty())
        return true;
    if (error_.isEmpty())
        error_ = QStringLiteral("%1 is not open").arg(fileName_);
    return false;
}

bool TPrivateSaveFile::open()
{
    cancel();
    error_.clear();
    const QFileInfo target(fileName_);
    if (fileName_.isEmpty() || target.fileName().isEmpty()) {
        error_ = QStringLiteral("no file name given");
        return false;
    }
    // Hidden and beside the target: the same file system for the rename, and no reader that lists
    // the folder takes the unfinished file for one of its own.
    QByteArray name = QFile::encodeName(target.absolutePath() + QStringLiteral("/.") + target.fileName())
        + QByteArrayLiteral(".XXXXXX");
    // mkostemp makes the file 0600 whatever the umask allows; the umask may take the owner's
    // write right, which fchmod gives back.
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0)
        return fail(QStringLiteral("cannot create"));
    fd_ = fd;
    tempName_ = name;
    if (::fchmod(fd_, S_IRUSR | S_IWUSR) != 0)
        return fail(QStringLiteral("cannot restrict"));
    return true;
}

bool TPrivateSaveFile::write(QByteArrayView Bytes)
{
    if (!usable())
        return false;
    const char* data = Bytes.data();
    qsizetype left = Bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd_, data, static_cast<size_t>(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return fail(QStringLiteral("cannot write"));
        data += n;
        left -= n;
    }
    return true;
}

bool TPrivateSaveFile::commit()
{
    if (!usable()) {
        cancel();
        return false;
    }
    bool ok = durability_ == TDurability::Transient || ::fsync(fd_) == 0 || fail(QStringLiteral("cannot write"));
    if (::close(fd_) != 0 && ok)
        ok = fail(QStringLiteral("cannot write"));
    fd_ = -1;
    // rename replaces a link of the target's name, it never writes through it.
    if (ok && ::rename(tempName_.constData(), QFile::encodeName(fileName_).constData()) != 0)
        ok = fail(QStringLiteral("cannot replace"));
    if (!ok) {
        cancel();
        return false;
    }
    tempName_.clear();
    return true;
}

void TPrivateSaveFile::cancel()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    if (!tempName_.isEmpty())
        ::unlink(tempName_.constData());
    tempName_.clear();
}

} // namespace platform
