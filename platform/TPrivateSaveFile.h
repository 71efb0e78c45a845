#pragma once

#include "platform/QvPlatformGlobal.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace platform {

// A file written for its user alone, in pieces: the bytes go to a temporary file beside the
// target, made 0600 before the first byte, and commit moves it over the target. A file or link
// of that name is replaced, never written through, and keeps nothing of its old rights; until the
// commit nothing of the new file is seen under its name. Not committed, the temporary file goes.
//
//   platform::TPrivateSaveFile out(path);
//   bool ok = out.open();
//   while (ok && more) ok = out.write(chunk);
//   ok = ok && out.commit(); // out.errorString() says why not
class QVPLATFORM_EXPORT TPrivateSaveFile
{
public:
    enum class TDurability
    {
        Durable, // commit forces the bytes to disk first: the file is to survive a crash
        Transient, // it does not: the file serves one exchange and is then no longer needed
    };

    explicit TPrivateSaveFile(QString FileName, TDurability Durability = TDurability::Durable);
    ~TPrivateSaveFile();
    TPrivateSaveFile(const TPrivateSaveFile&) = delete;
    TPrivateSaveFile& operator=(const TPrivateSaveFile&) = delete;

    // The temporary file; the target's folder must exist.
    bool open();
    bool write(QByteArrayView Bytes);
    // Under the target's name (durable: on disk first); false, with nothing replaced, after any
    // failure.
    bool commit();
    // The temporary file goes, the target stays as it was.
    void cancel();

    QString fileName() const { return fileName_; }
    QString errorString() const { return error_; }

private:
    bool fail(const QString& What);
    // Open and not failed; otherwise false, the error kept or set to "not open".
    bool usable();

    QString fileName_;
    TDurability durability_;
    QByteArray tempName_;
    int fd_ = -1;
    QString error_; // empty until something failed
};

} // namespace platform
