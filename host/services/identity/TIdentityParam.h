#pragma once

#include "host/services/HostServicesGlobal.h"

#include "shell/intf/f_IdentityVerificationIntf.h"

#include <QString>

#include <mutex>

// One log-in's parameters: an account and its password, or a QR code with its image and state.
// Written by the GUI thread and by the QR-code query thread alike, so every field is guarded.
class QVSERVICES_EXPORT TIdentityParam : public TInterfacedObject<IIdentityParam>
{
public:
    enum class TKind
    {
        Account,
        QRCode,
    };
    // What GetState answers. The account parameter stays at StateNone, so that the viewer's corner
    // image leads from the account page to the QR page; a QR parameter is non-zero once a code was
    // asked for, and 1 exactly while its code waits for the mobile app.
    enum TState : qint32
    {
        StateNone = 0,
        StateWaiting = 1,
        StateConfirmed = 2,
        StateExpired = 3,
        StateRefused = 4,
        StateFailed = 5,
    };

    explicit TIdentityParam(TKind kind);
    ~TIdentityParam() override;

    qint32 GetState() override;
    QByteArray GetQRImage() override;
    void SetAccount(const QString& S) override;
    void SetPassword(const QString& S) override;

    // Host side.
    TKind kind() const { return kind_; }
    QString account() const;
    // The password, taken out: the parameter holds none afterwards.
    QString takePassword();
    bool hasPassword() const;
    // The code taxsim issued: its id, the confirmation address its image encodes, the PNG bytes.
    void setCode(const QString& id, const QString& confirmUrl, const QByteArray& png);
    QString codeId() const;
    QString confirmUrl() const;
    void setState(qint32 state);

private:
    void wipePassword();

    const TKind kind_;
    mutable std::mutex lock_;
    QString account_;
    QString password_;
    qint32 state_ = StateNone;
    QString codeId_;
    QString confirmUrl_;
    QByteArray image_;
};
