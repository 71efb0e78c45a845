#pragma once

#include "shell/intf/IInterface.h"

class IErrorInfo;
class IKjywrInfo;
class IMessageService;

// The Shanghai CA (certificate) manager.
class ISHCAManager : public virtual IInterface
{
public:
    using Parent = IInterface;
    static constexpr TGUID IID = makeGuid("{8D2B8DD8-3DC9-4414-B137-7CB7C4674727}");
    // 25 own operations

    virtual qint32 VerifyPin(const QString& Pin) = 0;                                     // slot 4
    virtual void Reset() = 0;                                                             // slot 6
    virtual QString GetCertAccount() = 0;                                                 // slot 10
    virtual QString GetSavedPassword() = 0;                                               // slot 11
    virtual qint32 GetLastErrorCode() = 0;                                                // slot 13
    virtual std::shared_ptr<IErrorInfo> GetLastError() = 0;                               // slot 14
    virtual bool IsRememberPassword() = 0;                                                // slot 18
    virtual void SetIdentityChecked(bool Value) = 0;                                      // slot 22
    virtual void SetCertAccount(const QString& S) = 0;                                    // slot 23
    virtual void SetPrivateKeyInputView(const std::shared_ptr<IInterface>& View) = 0;     // slot 26
    // 0 when the certificate fits the company and Key (the private-key password) is accepted.
    virtual qint32 VerifyCompany(const std::shared_ptr<IKjywrInfo>& Info, const QString& Key,
                                 const std::shared_ptr<IMessageService>& MsgService) = 0; // slot 27
};

// The certificate password prompt as the host's view (ISHCAManager.SetPrivateKeyInputView): 0
// with Password the trimmed text the user confirmed, -1 otherwise (no company, cancelled).
class IPrivateKeyInputView : public virtual IInterface
{
public:
    using Parent = IInterface;
    static constexpr TGUID IID{};

    virtual qint32 ShowViewer(const std::shared_ptr<IKjywrInfo>& Company, QString& Password) = 0;
};
