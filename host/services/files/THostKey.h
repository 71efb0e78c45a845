#pragma once

#include "host/services/HostServicesGlobal.h"

#include <QByteArray>
#include <QString>

#include <mutex>

// The host's per-installation key: 32 random bytes, kept as hex text in a file only the user can
// read, made on first use. It is the file key handed to the module and the key of remembered
// passwords. Nothing here logs or shows it.
class QVSERVICES_EXPORT THostKey
{
public:
    explicit THostKey(QString fileName);
    ~THostKey();
    THostKey(const THostKey&) = delete;
    THostKey& operator=(const THostKey&) = delete;

    static QString fileNameIn(const QString& dataFolder);

    // The key as 64 hex digits; empty when it can be neither read nor made (see lastError).
    QString Text();
    // Plain encrypted and authenticated with the key, as base64 text; empty on failure.
    QString Seal(const QString& plain);
    // False when the text was not sealed with this key or is damaged; plain is then empty.
    bool Open(const QString& sealed, QString& plain);

    QString fileName() const { return fileName_; }
    // Why the key is unavailable; never holds key material.
    QString lastError() const;

private:
    bool loadLocked();
    bool readLocked(int fd);
    bool createLocked();

    mutable std::mutex lock_;
    QString fileName_;
    QByteArray key_; // the raw bytes once loaded
    QString lastError_;
};
