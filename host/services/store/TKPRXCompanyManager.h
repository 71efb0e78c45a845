#pragma once

#include "host/services/HostServicesGlobal.h"

#include "shell/intf/f_KPRXCompanyMgrIntf.h"

#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <mutex>

class IDebugger;
class TCZYManager;
class TErrorInfo;
class TKPRXManager;
class TSHCAManager;
class TIdentityVerification;
class TGlobalAccess;
class TKjywrInfo;
class TKjywrInfoManager;
class TKPRXRegInfo;

class TKPRXCompanyManager;

// The host's multi-company selector: the company view the module registered chooses; without one
// the selector answers the item the host chose (the first by default).
class QVSERVICES_EXPORT TMutilSelector : public TInterfacedObject<IMutilSelector>
{
public:
    std::shared_ptr<IKjywrInfo> Select(const std::shared_ptr<IKjywrInfos>& List) override;

    // Host side: the index Select answers without a company view; -1 chooses nothing, as a
    // cancelled choice.
    void SetChoice(qint32 index);
    qint32 SelectCount() const;
    // Where the registered company view is found.
    void SetViews(std::weak_ptr<TKPRXCompanyManager> views);

private:
    mutable std::mutex lock_;
    qint32 choice_ = 0;
    qint32 selects_ = 0;
    std::weak_ptr<TKPRXCompanyManager> views_;
};

// The views the module registers with the company manager.
enum class TCompanyView { CompanyMgr, SelectQYXX, BranchSet, Registe, Login, SelectBM, CZYDataCollect, Welcome, Count };

// The host's company manager: registration, switching, deletion and department settings of the
// records in KJYWRXXB, and the module's views.
class QVSERVICES_EXPORT TKPRXCompanyManager : public TInterfacedObject<IKPRXCompanyManager>
{
public:
    TKPRXCompanyManager(std::weak_ptr<TGlobalAccess> access, std::shared_ptr<TKjywrInfoManager> records,
                        std::shared_ptr<IDebugger> debugger);
    ~TKPRXCompanyManager() override;

    std::shared_ptr<IErrorInfo> GetLastError() override;
    // The same selector on every call; it lets the registered company view choose.
    std::shared_ptr<IMutilSelector> GetMutilSelector() override;
    // The valid records, in the store's list order (by id unless told otherwise); null when they
    // cannot be read (see GetLastError).
    std::shared_ptr<IKjywrInfos> GetKjywrInfos() override;
    void SetCompanyMgrView(const std::shared_ptr<IInterface>& View) override;
    void SetSelectQYXXView(const std::shared_ptr<IInterface>& View) override;
    void SetBranchSetView(const std::shared_ptr<IInterface>& View) override;
    void SetRegisteView(const std::shared_ptr<IInterface>& View) override;
    void SetLoginViewer(const std::shared_ptr<IInterface>& View) override;
    void SetSelectBMView(const std::shared_ptr<IInterface>& View) override;
    void SetCZYDataCollectView(const std::shared_ptr<IInterface>& View) override;
    void SetModeCallback(void* Proc) override;
    // The company flow (TCompanyFlow) through the registered views; false with GetLastError when no
    // company was entered.
    bool Execute(const std::shared_ptr<IMessageService>& MsgService) override;
    // A new record from Reg, stored; null with GetLastError for an empty or already registered
    // taxpayer id or a database failure. Kind 2 registers by the provincial web tax system's user
    // name (Reg's account) and password, through the accounts the host knows (AddNetTaxAccount).
    std::shared_ptr<IKjywrInfo> RegisterCompany(const std::shared_ptr<IKPRXRegInfo>& Reg,
                                                const std::shared_ptr<IMessageService>& MsgService) override;
    // The stored record becomes the host's current company, also in the framework library's
    // context; false with GetLastError otherwise.
    bool SwitchCompany(const std::shared_ptr<IKjywrInfo>& Company,
                       const std::shared_ptr<IMessageService>& MsgService) override;
    // Removes the record and its further data; the current company is refused (GetLastError).
    void DeleteCompany(const std::shared_ptr<IKjywrInfo>& Company) override;
    // Stores BMBH, BMMC and FBMSBSFQY on the record when CheckBranchSetting accepts them.
    void SaveBranchSetting(const std::shared_ptr<IKjywrInfo>& Company, const QString& Params) override;
    std::shared_ptr<IKPRXRegInfo> NewRegInfo() override;
    // 0 when the setting is acceptable; -1 with GetLastError.
    qint32 CheckBranchSetting(const std::shared_ptr<IKjywrInfo>& Company, const QString& Params) override;
    void SetWelcomeView(const std::shared_ptr<IInterface>& View) override;

    // Host side.
    // The managers the company flow works with; the factory sets them once it has made them all.
    void SetFlowPartners(std::weak_ptr<TKPRXManager> system, std::weak_ptr<TCZYManager> officers,
                         std::weak_ptr<TSHCAManager> certificates, std::weak_ptr<TIdentityVerification> identity = {});
    // Registers a company from the taxpayer id, name, account and register mode; the system manager
    // registers an outside program's company this way. Null with message set on refusal.
    std::shared_ptr<TKjywrInfo> Register(const QString& nsrsbh, const QString& name, const QString& account,
                                         qint32 registerMode, QString& message);
    // The host's own record of Company (Company itself when it is one), loaded by id; null when it
    // has no stored id.
    std::shared_ptr<TKjywrInfo> StoredRecord(const std::shared_ptr<IKjywrInfo>& Company, QString& message);
    std::shared_ptr<IInterface> View(TCompanyView view) const;
    void* ModeCallback() const;
    std::shared_ptr<TMutilSelector> MutilSelector() const { return selector_; }
    // A user of the provincial web tax system and the company it logs in for (kind 2).
    void AddNetTaxAccount(const QString& userName, const QString& password, const QString& nsrsbh, const QString& name);
    // The next SwitchCompany calls refuse, as a host that cannot enter the company would.
    void FailNextSwitches(int count);
    // The next RegisterCompany raises with that message, as a host failing mid-call would; once.
    void RaiseOnNextRegister(const QString& message);
    // The registration record NewRegInfo handed out last; null before.
    std::shared_ptr<TKPRXRegInfo> LastRegInfo() const;
    // "Execute", "RegisterCompany <nsrsbh>", "SwitchCompany <id>", "DeleteCompany <id>",
    // "SaveBranchSetting <id>", "SetModeCallback <0|1>", "Set<View> <0|1>".
    QStringList Calls() const;
    void ClearCalls();

private:
    void setView(TCompanyView view, const char* name, const std::shared_ptr<IInterface>& value);
    bool failed(const QString& where, const QString& message);
    void succeed();
    void record(const QString& call);
    bool takeSwitchFailure();
    bool checkBranch(const std::shared_ptr<TKjywrInfo>& record, const QString& params, QString& message);

    const std::weak_ptr<TGlobalAccess> access_;
    const std::shared_ptr<TKjywrInfoManager> records_;
    const std::shared_ptr<IDebugger> debugger_;
    const std::shared_ptr<TErrorInfo> error_;
    const std::shared_ptr<TMutilSelector> selector_;
    std::weak_ptr<TKPRXManager> system_;
    std::weak_ptr<TCZYManager> officers_;
    std::weak_ptr<TSHCAManager> certificates_;
    std::weak_ptr<TIdentityVerification> identity_;

    mutable std::mutex lock_;
    std::array<std::shared_ptr<IInterface>, size_t(TCompanyView::Count)> views_;
    void* modeCallback_ = nullptr;
    QStringList calls_;
    struct TNetTaxAccount
    {
        QString userName;
        QString password;
        QString nsrsbh;
        QString name;
    };
    QList<TNetTaxAccount> netTaxAccounts_;
    std::shared_ptr<TKPRXRegInfo> lastRegInfo_;
    int failingSwitches_ = 0;
    QString raiseOnRegister_;
};
