#pragma once

#include "host/services/HostServicesGlobal.h"

#include "shell/intf/f_CZYXXMgrIntf.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <mutex>

class IDebugger;
class TErrorInfo;
class TGlobalAccess;

// The officer's data as stored in CZYXX.
struct TCZYData
{
    QString name;     // XM
    QString mobile;   // SJ
    QString phone;    // GDDH
    QString position; // GW
    QString address;  // LXDZ

    friend bool operator==(const TCZYData&, const TCZYData&) = default;
};

// The installation's tax officer and its local log-in password, one row of CZYXX. The setters
// fill a pending record; Save stores it when the edit state is 1 and it validates, and always
// stores the log-in settings. The password is kept only as a crypto_pwhash string; a remembered
// password only sealed with the installation key, which TPlatformManager::DecodeSavedPassword opens.
class QVSERVICES_EXPORT TCZYManager : public TInterfacedObject<ICZYManager>
{
public:
    TCZYManager(std::weak_ptr<TGlobalAccess> access, std::shared_ptr<IDebugger> debugger);
    ~TCZYManager() override;

    // The stored officer's name; empty while none was saved.
    QString GetOfficerName() override;
    // The sealed form of the remembered password; empty when none is remembered.
    QString GetSavedPassword() override;
    // The switch is on and a password is set.
    bool IsLoginPasswordEnabled() override;
    // Trimmed into the pending record.
    void SetName(const QString& S) override;
    void SetMobile(const QString& S) override;
    void SetPhone(const QString& S) override;
    void SetPosition(const QString& S) override;
    void SetAddress(const QString& S) override;
    void SetLoginPasswordEnabled(bool Value) override;
    bool GetRememberPassword() override;
    void SetRememberPassword(bool Value) override;
    // 1: the pending officer record is stored by the next Save; 0: it is not.
    void SetEditState(qint32 State = 1) override;
    std::shared_ptr<IErrorInfo> GetLastError() override;
    QString GetPositionList() override;
    // Checks the rules, then stores the new hash at once (the reset dialog saves nothing after it);
    // a remembered password is forgotten, it was the old one. 0, or -1 with GetLastError.
    qint32 SetPassword(const QString& S) override;
    // 8 to 20 letters, digits and ASCII symbols, of at least two of those kinds. 0, or -1.
    qint32 CheckPasswordRules(const QString& S) override;
    qint32 Save() override;
    // The pending record, fields in the dialog's order: -1 and the first wrong field's name (XM, SJ,
    // GDDH, GW, LXDZ) with the reason in GetLastError; 0 and an empty name when all are right.
    qint32 Validate(QString& FieldName) override;
    // 0 when S is the password; a right password is what the next Save remembers, if asked to.
    qint32 VerifyPassword(const QString& S) override;

    // Host side.
    static QStringList Positions();
    TCZYData Stored();
    TCZYData Pending();
    qint32 EditState() const;

private:
    bool ensureLoaded();
    qint32 fail(const QString& where, const QString& message);
    qint32 succeed();
    bool validatePending(QString& field, QString& message);
    void setPending(QString TCZYData::*field, const QString& value);

    const std::weak_ptr<TGlobalAccess> access_;
    const std::shared_ptr<IDebugger> debugger_;
    const std::shared_ptr<TErrorInfo> error_;

    mutable std::mutex lock_;
    bool loaded_ = false;
    TCZYData stored_;
    TCZYData pending_;
    qint32 editState_ = 0;
    bool loginEnabled_ = false;
    QString passwordHash_;
    bool remember_ = false;
    QString savedPassword_;   // as stored
    QString verifiedSealed_;  // the password of the last right VerifyPassword, sealed, until Save
};
