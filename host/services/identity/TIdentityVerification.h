#pragma once

#include "host/services/HostServicesGlobal.h"

#include "shell/intf/f_IdentityVerificationIntf.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <mutex>
#include <utility>

class IDebugger;
class TErrorInfo;
class TGlobalAccess;
class TIdentityParam;

// The host's identity check, by the tax-authority service at the host's service address (taxsim:
// the "/identity/..." requests of taxsim/README.md). The account log-in sends the account and its
// password and keeps neither; a QR parameter holds the code taxsim issued and follows its answers.
// Failures leave their text in GetLastError for the caller's own message box; the service shows
// nothing itself. Safe to call from any thread: the QR-code query polls from its worker while the
// GUI thread may ask for the mode or the last error.
class QVSERVICES_EXPORT TIdentityVerification : public TInterfacedObject<IIdentityVerification>
{
public:
    TIdentityVerification(std::weak_ptr<TGlobalAccess> access, std::shared_ptr<IDebugger> debugger);

    std::shared_ptr<IErrorInfo> GetLastError() override;
    // A new parameter on every call.
    std::shared_ptr<IIdentityParam> GetAccountParam() override;
    std::shared_ptr<IIdentityParam> GetQRCodeParam() override;
    // 0 logged in; 1 account or password refused (or missing); -1 no answer from the service or a
    // parameter that is not an account parameter of this host. The parameter's password is taken
    // out by the attempt, right or wrong.
    qint32 AccountLogin(const std::shared_ptr<IIdentityParam>& Param,
                        const std::shared_ptr<IMessageService>& MsgService) override;
    // Asks for a new code: the parameter then holds its PNG image and is waiting (state 1).
    bool AcquireQRCode(const std::shared_ptr<IIdentityParam>& Param, qint32 Reserved = 0) override;
    // 1 still waiting; 0 confirmed by the mobile app; 2 refused in the app or expired; -1 failure.
    qint32 PollQRCode(const std::shared_ptr<IIdentityParam>& Param, qint32 Reserved = 0) override;
    // The configured mode (0 local password, 1 real-name log-in, 2 both); 0 when none is set.
    qint32 GetLoginMode() override;
    void SetLoginState(qint32 Value = 0) override;

    // Host side. The mode is kept in SysConfig.ini, section [Identity], key LoginMode.
    static constexpr qint32 NoLoginMode = -1;
    // 0, 1 or 2 is stored; NoLoginMode removes the setting; false for anything else.
    bool SetLoginMode(qint32 mode);
    // The stored mode, or NoLoginMode when none (or nonsense) is stored.
    qint32 ConfiguredLoginMode();
    // A mode that offers the real-name log-in (1 or 2): the host then shows the log-in viewer even
    // without a local password.
    bool LoginModeAsksForViewer();
    // The last SetLoginState value; -1 before any.
    qint32 LoginState() const;
    // The confirmation address of the code issued last (what its image encodes); empty before.
    // Tests and qvhost's user send it as the mobile app would: the phone cannot reach loopback.
    QString LastConfirmUrl() const;
    // Told every new code's confirmation address, in the thread that asked for the code.
    void SetCodeObserver(std::function<void(const QString& ConfirmUrl)> observer);

private:
    std::shared_ptr<TIdentityParam> ours(const std::shared_ptr<IIdentityParam>& param, int kind, const QString& where);
    // The reply of taxsim to a request, as JSON; false with the last error set.
    bool request(const QString& where, const QString& path, const QList<std::pair<QString, QString>>& fields,
                 QJsonObject& reply);
    qint32 fail(const QString& where, qint32 code, const QString& message);
    QString configFile();

    const std::weak_ptr<TGlobalAccess> access_;
    const std::shared_ptr<IDebugger> debugger_;
    const std::shared_ptr<TErrorInfo> error_;
    mutable std::mutex lock_;
    qint32 loginState_ = -1;
    QString lastConfirmUrl_;
    std::function<void(const QString&)> codeObserver_;
};
