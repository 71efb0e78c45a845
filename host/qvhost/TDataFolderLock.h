#pragma once

#include <QString>

// One qvhost per data folder: an exclusive lock on the file qvhost.lock in it, held while the
// object lives. The kernel holds the lock, so it goes with the process that holds it, however that
// process ends, and a lock file left behind stands in nobody's way; the file names the holder's
// process for the refusal. Nothing is synced to disk: the lock is no data.
class TDataFolderLock
{
public:
    enum class TResult
    {
        Locked,
        Held, // by another process, whose id HolderPid gives when its file names one
        Failed, // the file cannot be opened or locked
    };

    explicit TDataFolderLock(const QString& DataFolder);
    ~TDataFolderLock();
    TDataFolderLock(const TDataFolderLock&) = delete;
    TDataFolderLock& operator=(const TDataFolderLock&) = delete;

    TResult TryLock();
    // The holder's process id when TryLock answered Held; 0 when the file names none.
    qint64 HolderPid() const { return holder_; }
    QString FileName() const { return fileName_; }
    // Why it Failed.
    QString ErrorString() const { return error_; }

private:
    QString fileName_;
    int fd_ = -1;
    qint64 holder_ = 0;
    QString error_;
};
