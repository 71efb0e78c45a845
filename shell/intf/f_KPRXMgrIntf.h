#pragma once

#include "shell/intf/f_AppMgrIntf.h"

class IErrorInfo;
class IKjywrInfo;
class IKPRXCheckHandler;
class IKPRXCompanyInfo;
class IKPRXTicketInfo;
class IMessageService;

// The host's system manager: log-in, entering a company and the checks around it.
class IKPRXManager : public virtual IAppManager
{
public:
    using Parent = IAppManager;
    static constexpr TGUID IID = makeGuid("{0D711BC9-FEB6-4550-BCF1-40AB1FDAAFE9}");
    // 39 own operations
    // Slots before the first own one belong to IAppManager; those the module calls on this interface
    // are declared here.

    virtual std::shared_ptr<IErrorInfo> GetLastError() = 0;                                            // slot 3
    // -1 on failure.
    virtual qint32 InitGlobalVars(QString& Msg, void* Reserved = nullptr) = 0;                         // slot 4
    virtual std::shared_ptr<IKPRXCompanyInfo> GetCompanyInfo(void* Reserved = nullptr) = 0;            // slot 12
    // Non-zero on failure.
    virtual qint32 InitBaseInfo(QString& Msg, const std::shared_ptr<IMessageService>& MsgService) = 0; // slot 18
    // 0 on success.
    virtual qint32 AfterLogIn(QString& Msg, const std::shared_ptr<IMessageService>& MsgService) = 0;   // slot 19
    // 0 when the identity is verified.
    virtual qint32 VerifyIdentity(const std::shared_ptr<IKjywrInfo>& Company, QString& Msg,
                                  const std::shared_ptr<IMessageService>& MsgService) = 0;             // slot 24
    // MsgService may be null.
    virtual bool RegisterThirdPartCompany(const std::shared_ptr<IKPRXCompanyInfo>& Info,
                                          const std::shared_ptr<IMessageService>& MsgService,
                                          qint32 Flag = 0) = 0;                                        // slot 29
    // MsgService may be null and Callback unassigned; the host may call Callback to let the user
    // choose a company.
    virtual bool EnterCompany(const std::shared_ptr<IKjywrInfo>& Company, bool LoggedIn,
                              const std::shared_ptr<IMessageService>& MsgService,
                              const TMethod& Callback) = 0;                                            // slot 30
    virtual std::shared_ptr<IKPRXCheckHandler> GetCheckHandler() = 0;                                  // slot 31
    virtual std::shared_ptr<IKPRXTicketInfo> NewTicketInfo() = 0;                                      // slot 32
    // Tells the host that companies were added, deleted or changed.
    virtual void CompaniesChanged() = 0;                                                               // slot 33
    virtual bool IsChannelVisible() = 0;                                                               // slot 40
    virtual bool CheckCompany(const std::shared_ptr<IKjywrInfo>& Company, QString& Msg) = 0;           // slot 41
    virtual bool InitCompany(const std::shared_ptr<IKjywrInfo>& Company) = 0;                          // slot 42
};

// The data of a company to register.
class IKPRXRegInfo : public virtual IInterface
{
public:
    using Parent = IInterface;
    static constexpr TGUID IID = makeGuid("{0B034A75-814B-404A-A573-C72EE026C9F1}");
    // 23 own operations

    // The user name the registration produced.
    virtual QString GetUserName() = 0;              // slot 3
    virtual void SetNsrsbh(const QString& S) = 0;   // slot 9
    virtual void SetName(const QString& S) = 0;     // slot 10
    virtual void SetPassword(const QString& S) = 0; // slot 11
    virtual void SetNetMode(qint32 Value) = 0;      // slot 12
    virtual void SetKind(qint32 Value) = 0;         // slot 13
    virtual void SetAccount(const QString& S) = 0;  // slot 14
};

class ISecurityInfo : public virtual IInterface
{
public:
    using Parent = IInterface;
    static constexpr TGUID IID{};
    // 12 own operations
};

// Where the module hands the host its CA and identity checks; obtained from
// IKPRXManager.GetCheckHandler.
class IKPRXCheckHandler : public virtual IInterface
{
public:
    using Parent = IInterface;
    static constexpr TGUID IID{};

    virtual QString GetPin() = 0;                                      // slot 5
    // Proc and Data together are a method reference (routine and the object it runs on).
    virtual void SetCACheckCallback(void* Proc, void* Data) = 0;       // slot 9
    virtual void SetIdentityCheckCallback(void* Proc, void* Data) = 0; // slot 10
};

// The routines behind the method references the module hands the host (the check handler's two
// callbacks, the company-selection callback of IKPRXCompanyInfo and of EnterCompany). Data is the
// object the routine runs on. They are the module's code: the host calls them only while they are
// set, in its GUI thread, and the module takes them back before it unloads.
using TCACheckProc = bool (*)(void* Data, bool AllowRetry);
using TIdentityCheckProc = bool (*)(void* Data, const std::shared_ptr<IKjywrInfo>& Company);
// Companies is the candidate list (IKjywrInfos); Selected comes back null when nothing was chosen.
using TSelectCompanyProc = void (*)(void* Data, const std::shared_ptr<IInterface>& Companies,
                                    std::shared_ptr<IInterface>& Selected);

// The company that an outside program names, and the company-selection callback; obtained from
// IKPRXManager.GetCompanyInfo.
class IKPRXCompanyInfo : public virtual IInterface
{
public:
    using Parent = IInterface;
    static constexpr TGUID IID{};

    virtual void SetExtra(void* Value) = 0;                     // slot 8
    virtual void Clear() = 0;                                   // slot 12
    // What SetSelectCallback stored.
    virtual TMethod GetSelectCallback() = 0;                    // slot 17
    virtual void SetNsrsbh(const QString& S) = 0;               // slot 19
    virtual void SetName(const QString& S) = 0;                 // slot 20
    virtual void SetSelectCallback(void* Proc, void* Data) = 0; // slot 22
};

// A log-in ticket of the tax authority's web service; obtained from IKPRXManager.NewTicketInfo.
class IKPRXTicketInfo : public virtual IInterface
{
public:
    using Parent = IInterface;
    static constexpr TGUID IID{};

    virtual QString GetUserName() = 0;            // slot 3
    virtual QString GetPassword() = 0;            // slot 4
    virtual QString GetNsrsbh() = 0;              // slot 5
    virtual QString GetTicket() = 0;              // slot 6
    virtual void SetTicket(const QString& S) = 0; // slot 10
};
