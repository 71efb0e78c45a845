#pragma once

#include "host/services/HostServicesGlobal.h"

#include "shell/intf/f_GlobalAccessIntf.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

class IDebugger;

// The host's helpers. Files are written whole or not at all: a failed decryption, compression
// or extraction leaves no partial output behind. What they write serves one exchange with the tax
// authority and is not synced to disk.
class QVSERVICES_EXPORT TCommonFunctions : public TInterfacedObject<ICommonFunctions>
{
public:
    // Without a data folder the temporary folder is the system's; without a debugger failures are
    // only kept in lastError().
    explicit TCommonFunctions(QString dataFolder = QString(), std::shared_ptr<IDebugger> debugger = nullptr);

    void AddParam(QString& Params, const QString& Name, const QString& Value) override;
    QString GetParamValue(const QString& Params, const QString& Name) override;
    QString GetTempSubDir() override;
    bool IsValidMobile(const QString& S) override;
    qint32 CompareNumberText(const QString& A, const QString& B) override;
    QString ReadIniString(const QString& FileName, const QString& Section, const QString& Key,
                          const QString& Default) override;
    QString EncodeText(const QString& S) override;
    QString GetFilePrefix() override;
    bool EncryptFile(const QString& Src, const QString& Dst, const QString& Key, qint32 Mode) override;
    bool DecryptFile(const QString& Src, const QString& Dst, qint32 Mode, const QString& Key) override;
    bool CompressFile(const QString& Src, const QString& Dst) override;
    bool UnzipFile(const QString& ZipFile, const QString& DestDir, QString& Files) override;
    QString FormatText(const QString& S, qint32 Kind, qint32 Flag) override;
    bool IsValidTaxpayerId(const QString& S) override;

    // Host side.
    // Why the last file operation failed (empty after a success); never holds a key.
    QString lastError() const { return lastError_; }

    // The pieces, usable without an object.
    // An 18-character unified social credit code with a correct check character.
    static bool isValidCreditCode(const QString& S);
    // The check character of the first 17 characters of a unified social credit code; 0 when
    // one of them is not a code character.
    static QChar creditCodeCheckChar(const QString& First17);
    // Encrypted form of Plain with Key (the layout EncryptFile writes); empty on failure (empty
    // key, mode other than 0 or 1). Mode 1 is the exchange with the tax authority, 0 the files
    // its download service delivers; a file of one mode does not decrypt in the other.
    static QByteArray encryptBytes(const QByteArray& Plain, const QString& Key, qint32 Mode);
    // False when the key or mode is wrong or the data is damaged.
    static bool decryptBytes(const QByteArray& Cipher, const QString& Key, qint32 Mode, QByteArray& Plain);
    // Safe extraction of a zip file into DestDir (created); Paths gets the files written. An archive
    // with an entry whose name or resolved place leaves DestDir, with more entries than
    // exchangelimits::MAX_ENTRIES, or that inflates to more than its limits (counted as inflated,
    // whatever the archive declares) is refused as a whole: nothing of it is kept.
    static bool unzipTo(const QString& ZipFile, const QString& DestDir, QStringList& Paths, QString& Error);
    // Data as a new private file at Path (replacing one of the name), whole or not at all.
    static bool saveTemporaryFile(const QString& Path, const QByteArray& Data, QString& Error);
    // The host's temp folder: "Temp/" in the data folder, created, ending with "/".
    QString tempFolder() const;
    // Lines of a list text, each trimmed, empty lines left out.
    static QStringList splitLines(const QString& Text);

private:
    bool fail(const QString& why);

    QString dataFolder_;
    std::shared_ptr<IDebugger> debugger_;
    QString lastError_;
};
