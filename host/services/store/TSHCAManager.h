#pragma once

#include "host/services/HostServicesGlobal.h"

#include "shell/intf/f_SHCAMgrIntf.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <mutex>

class IDebugger;
class TErrorInfo;
class TGlobalAccess;

// The Shanghai certificate manager as host-configured state: whether the driver and a certificate
// are there, whom the certificate is issued to and its PIN. The PIN is kept only as a crypto_pwhash
// string in SHCAZS, a remembered PIN only sealed with the installation key; the count of wrong PINs
// is kept there too, so that it outlives the host.
class QVSERVICES_EXPORT TSHCAManager : public TInterfacedObject<ISHCAManager>
{
public:
    // Codes of GetLastErrorCode, as the module's advice dialogs tell them apart.
    static constexpr qint32 NoCertificate = qint32(0x82040053);
    static constexpr qint32 WrongCompany = qint32(0x82040035);
    static constexpr qint32 NoPinSet = qint32(0x82040000);
    static constexpr qint32 WrongPin = qint32(0x82040037);
    static constexpr qint32 Locked = qint32(0x82040054);
    static constexpr qint32 NoDriver = 9999999;
    // Wrong PINs in a row after which the certificate locks, as a real key does.
    static constexpr int MaxWrongPins = 5;

    TSHCAManager(std::weak_ptr<TGlobalAccess> access, std::shared_ptr<IDebugger> debugger);
    ~TSHCAManager() override;

    // 0 when Pin is the certificate's; else -1 with GetLastErrorCode and GetLastError.
    qint32 VerifyPin(const QString& Pin) override;
    // Forgets the key state (verified PIN, identity check, last error); the configuration stays.
    void Reset() override;
    QString GetCertAccount() override;
    // The remembered PIN in clear for the prompt's edit; empty when none is remembered.
    QString GetSavedPassword() override;
    qint32 GetLastErrorCode() override;
    std::shared_ptr<IErrorInfo> GetLastError() override;
    // The user's "remember" choice for the current company ("SysConfig"/"SHCARember<id>" = "1").
    bool IsRememberPassword() override;
    // The same choice for Company, current or not.
    bool IsRememberPasswordOf(const std::shared_ptr<IKjywrInfo>& Company);
    // While the host's flow checks a company before it is entered, that company stands in for the
    // current one in the remember choice; null ends it.
    void SetCompanyUnderCheck(const std::shared_ptr<IKjywrInfo>& Company);
    void SetIdentityChecked(bool Value) override;
    void SetCertAccount(const QString& S) override;
    void SetPrivateKeyInputView(const std::shared_ptr<IInterface>& View) override;
    // The certificate's taxpayer id against Info's, then the PIN; 0, or -1 as VerifyPin.
    qint32 VerifyCompany(const std::shared_ptr<IKjywrInfo>& Info, const QString& Key,
                         const std::shared_ptr<IMessageService>& MsgService) override;

    // Host side. The key's state (driver, certificate, whom it is issued to) is the host
    // configuration's section [Key] of SHCA.ini in the config folder: read on first use, written by
    // the setters, so that a test or the host's options set it alike.
    static QString ConfigFileName(const QString& configDir);
    void SetDriverInstalled(bool installed);
    // A download address of the dialogs ("DriverDownload", "AssistantDownload"), section [Links].
    void SetLink(const QString& key, const QString& url);
    // An empty nsrsbh fits every company.
    void SetCertificate(bool present, const QString& nsrsbh = QString(), const QString& account = QString());
    bool CertificatePresent() const;
    // Stores the PIN's hash (an empty PIN removes it); false with lastError when it cannot.
    bool SetPin(const QString& pin);
    // Every VerifyPin and VerifyCompany fails with code and message until code 0 is set.
    void SetErrorCode(qint32 code, const QString& message = QString());
    // What a right PIN with the remember choice on stores, for tests of the prompt's loading.
    bool SetSavedPassword(const QString& plain);
    bool PinVerified() const;
    bool IdentityChecked() const;
    int WrongPinCount() const;
    std::shared_ptr<IInterface> PrivateKeyInputView() const;
    QString lastError() const;
    // "VerifyPin", "VerifyCompany <nsrsbh>", "Reset", "SetIdentityChecked 1", "SetCertAccount <account>",
    // "SetPrivateKeyInputView <0|1>"; never a PIN.
    QStringList Calls() const;
    void ClearCalls();

private:
    bool ensureLoaded();
    QString configFileLocked() const;
    void readKeyConfigLocked() const;
    bool storeLocked(const QString& column, const QString& value);
    qint32 verifyPinLocked(const QString& pin);
    void storeWrongPinsLocked(int count);
    qint32 fail(qint32 code, const QString& message);
    void record(const QString& call);

    const std::weak_ptr<TGlobalAccess> access_;
    const std::shared_ptr<IDebugger> debugger_;
    const std::shared_ptr<TErrorInfo> error_;

    mutable std::mutex lock_;
    bool loaded_ = false;
    // The key's state, read from the configuration on first use.
    mutable bool keyConfigRead_ = false;
    mutable bool driverInstalled_ = true;
    mutable bool certificatePresent_ = false;
    mutable QString certNsrsbh_;
    mutable QString certAccount_;
    QString pinHash_;
    QString savedSealed_;
    qint32 forcedCode_ = 0;
    QString forcedMessage_;
    int wrongPins_ = 0; // stored in SHCAZS
    QString wrongPinCert_; // the certificate (its taxpayer id) the count belongs to
    bool pinVerified_ = false;
    bool identityChecked_ = false;
    std::shared_ptr<IInterface> privateKeyInputView_;
    std::shared_ptr<IKjywrInfo> companyUnderCheck_;
    QString lastError_;
    QStringList calls_;
};
