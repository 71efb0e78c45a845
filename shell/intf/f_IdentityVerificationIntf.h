#pragma once

#include "shell/intf/IInterface.h"

#include <QByteArray>

class IErrorInfo;
class IMessageService;

// One log-in attempt's parameters (account and password, or a QR code and its state).
class IIdentityParam : public virtual IInterface
{
public:
    using Parent = IInterface;
    static constexpr TGUID IID{};
    // 8 own operations

    virtual qint32 GetState() = 0;                  // slot 5
    // The PNG image of the issued code.
    virtual QByteArray GetQRImage() = 0;            // slot 6
    virtual void SetAccount(const QString& S) = 0;  // slot 7
    virtual void SetPassword(const QString& S) = 0; // slot 8
};

// The tax authority's identity check. AcquireQRCode, PollQRCode and IIdentityParam.GetQRImage are
// also called from the QR-code query thread, while the GUI thread may call the rest.
class IIdentityVerification : public virtual IInterface
{
public:
    using Parent = IInterface;
    static constexpr TGUID IID = makeGuid("{130938BC-8308-4043-84CE-E8C94D1CC504}");

    virtual std::shared_ptr<IErrorInfo> GetLastError() = 0;                                            // slot 3
    virtual std::shared_ptr<IIdentityParam> GetAccountParam() = 0;                                     // slot 8
    virtual std::shared_ptr<IIdentityParam> GetQRCodeParam() = 0;                                      // slot 9
    // 0 when logged in.
    virtual qint32 AccountLogin(const std::shared_ptr<IIdentityParam>& Param,
                                const std::shared_ptr<IMessageService>& MsgService) = 0;               // slot 10
    // True when a code was issued; the parameter then holds its image.
    virtual bool AcquireQRCode(const std::shared_ptr<IIdentityParam>& Param, qint32 Reserved = 0) = 0; // slot 12
    // -1 failure, 0 confirmed, 2 another final answer; anything else: not confirmed yet.
    virtual qint32 PollQRCode(const std::shared_ptr<IIdentityParam>& Param, qint32 Reserved = 0) = 0;  // slot 13
    // 0, 1 or 2: the page the log-in viewer starts on.
    virtual qint32 GetLoginMode() = 0;                                                                 // slot 14
    virtual void SetLoginState(qint32 Value = 0) = 0;                                                  // slot 16
};
