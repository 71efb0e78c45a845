#pragma once

#include "host/services/HostServicesGlobal.h"

#include "shell/intf/f_KPRXMgrIntf.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <mutex>

class IDebugger;
class TErrorInfo;
class TGlobalAccess;
class TKPRXCheckHandler;
class TKPRXCompanyInfo;
class TKPRXCompanyManager;

// The host's system manager: log-in and entering a company. The substitute has no tax authority:
// the checks answer what the host configured (by default they pass), every call is recorded.
class QVSERVICES_EXPORT TKPRXManager : public TInterfacedObject<IKPRXManager>
{
public:
    TKPRXManager(std::weak_ptr<TGlobalAccess> access, std::shared_ptr<TKPRXCompanyManager> companies,
                 std::shared_ptr<IDebugger> debugger);
    ~TKPRXManager() override;

    std::shared_ptr<IErrorInfo> GetLastError() override;
    // 0 with a current company; -1 (GetLastError) without one.
    qint32 InitGlobalVars(QString& Msg, void* Reserved = nullptr) override;
    // The same object on every call.
    std::shared_ptr<IKPRXCompanyInfo> GetCompanyInfo(void* Reserved = nullptr) override;
    qint32 InitBaseInfo(QString& Msg, const std::shared_ptr<IMessageService>& MsgService) override;
    qint32 AfterLogIn(QString& Msg, const std::shared_ptr<IMessageService>& MsgService) override;
    // 0, or the code the host set with SetIdentityResult (-1 by default for a failure).
    qint32 VerifyIdentity(const std::shared_ptr<IKjywrInfo>& Company, QString& Msg,
                          const std::shared_ptr<IMessageService>& MsgService) override;
    // Registers the company the info names unless a record has its taxpayer id already.
    bool RegisterThirdPartCompany(const std::shared_ptr<IKPRXCompanyInfo>& Info,
                                  const std::shared_ptr<IMessageService>& MsgService, qint32 Flag = 0) override;
    // The stored company becomes the current one; the callback is kept, never called.
    bool EnterCompany(const std::shared_ptr<IKjywrInfo>& Company, bool LoggedIn,
                      const std::shared_ptr<IMessageService>& MsgService, const TMethod& Callback) override;
    std::shared_ptr<IKPRXCheckHandler> GetCheckHandler() override;
    std::shared_ptr<IKPRXTicketInfo> NewTicketInfo() override;
    void CompaniesChanged() override;
    bool IsChannelVisible() override;
    // True for a stored record; false with Msg and GetLastError.
    bool CheckCompany(const std::shared_ptr<IKjywrInfo>& Company, QString& Msg) override;
    bool InitCompany(const std::shared_ptr<IKjywrInfo>& Company) override;

    // Host side.
    std::shared_ptr<TKPRXCompanyInfo> CompanyInfo() const { return companyInfo_; }
    std::shared_ptr<TKPRXCheckHandler> CheckHandler() const { return checkHandler_; }
    void SetChannelVisible(bool visible);
    // What VerifyIdentity answers next; code 0 passes.
    void SetIdentityResult(qint32 code, const QString& message = QString());
    // What InitBaseInfo and AfterLogIn answer; 0 by default.
    void SetInitBaseInfoResult(qint32 code, const QString& message = QString());
    void SetAfterLogInResult(qint32 code, const QString& message = QString());
    // A non-empty message makes EnterCompany refuse with it (and leave the current company as it
    // is); empty lets it enter again.
    void SetEnterRefusal(const QString& message);
    TMethod EnterCallback() const;
    // Called at every EnterCompany with its company, before the host answers: what the user sees
    // while the host enters a company. Empty takes it away.
    void SetEnterObserver(std::function<void(const std::shared_ptr<IKjywrInfo>&)> observer);
    // "InitGlobalVars", "InitBaseInfo", "AfterLogIn", "VerifyIdentity <id>",
    // "RegisterThirdPartCompany <nsrsbh> <flag>", "EnterCompany <id> <0|1>", "CompaniesChanged",
    // "CheckCompany <id>", "InitCompany <id>".
    QStringList Calls() const;
    void ClearCalls();

private:
    qint32 answer(qint32 code, const QString& message, QString& Msg);
    void record(const QString& call);

    const std::weak_ptr<TGlobalAccess> access_;
    const std::shared_ptr<TKPRXCompanyManager> companies_;
    const std::shared_ptr<IDebugger> debugger_;
    const std::shared_ptr<TErrorInfo> error_;
    const std::shared_ptr<TKPRXCompanyInfo> companyInfo_;
    const std::shared_ptr<TKPRXCheckHandler> checkHandler_;

    mutable std::mutex lock_;
    bool channelVisible_ = false;
    qint32 identityCode_ = 0;
    QString identityMessage_;
    qint32 baseInfoCode_ = 0;
    QString baseInfoMessage_;
    qint32 afterLogInCode_ = 0;
    QString afterLogInMessage_;
    TMethod enterCallback_;
    QString enterRefusal_;
    std::function<void(const std::shared_ptr<IKjywrInfo>&)> enterObserver_;
    QStringList calls_;
};
