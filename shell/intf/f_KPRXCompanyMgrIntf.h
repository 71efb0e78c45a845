#pragma once

#include "shell/intf/IInterface.h"

class IErrorInfo;
class IKjywrInfo;
class IKjywrInfos;
class IKPRXRegInfo;
class IMessageService;
class IMutilSelector;

// The host's company manager: registration, switching and deletion of companies, and the views the
// module registers with it.
class IKPRXCompanyManager : public virtual IInterface
{
public:
    using Parent = IInterface;
    static constexpr TGUID IID = makeGuid("{D68E0B5B-4805-4120-9E24-DFAF1E6903EA}");
    // 30 own operations

    virtual std::shared_ptr<IErrorInfo> GetLastError() = 0;                                                // slot 3
    virtual std::shared_ptr<IMutilSelector> GetMutilSelector() = 0;                                        // slot 4
    virtual std::shared_ptr<IKjywrInfos> GetKjywrInfos() = 0;                                              // slot 12
    virtual void SetCompanyMgrView(const std::shared_ptr<IInterface>& View) = 0;                           // slot 14
    virtual void SetSelectQYXXView(const std::shared_ptr<IInterface>& View) = 0;                           // slot 15
    virtual void SetBranchSetView(const std::shared_ptr<IInterface>& View) = 0;                            // slot 16
    virtual void SetRegisteView(const std::shared_ptr<IInterface>& View) = 0;                              // slot 17
    virtual void SetLoginViewer(const std::shared_ptr<IInterface>& View) = 0;                              // slot 18
    virtual void SetSelectBMView(const std::shared_ptr<IInterface>& View) = 0;                             // slot 19
    virtual void SetCZYDataCollectView(const std::shared_ptr<IInterface>& View) = 0;                       // slot 20
    virtual void SetModeCallback(void* Proc) = 0;                                                          // slot 21
    virtual bool Execute(const std::shared_ptr<IMessageService>& MsgService) = 0;                          // slot 22
    // The registered company, or null.
    virtual std::shared_ptr<IKjywrInfo>
    RegisterCompany(const std::shared_ptr<IKPRXRegInfo>& Reg,
                    const std::shared_ptr<IMessageService>& MsgService) = 0;                               // slot 23
    virtual bool SwitchCompany(const std::shared_ptr<IKjywrInfo>& Company,
                               const std::shared_ptr<IMessageService>& MsgService) = 0;                    // slot 24
    virtual void DeleteCompany(const std::shared_ptr<IKjywrInfo>& Company) = 0;                            // slot 25
    virtual void SaveBranchSetting(const std::shared_ptr<IKjywrInfo>& Company, const QString& Params) = 0; // slot 27
    virtual std::shared_ptr<IKPRXRegInfo> NewRegInfo() = 0;                                                // slot 28
    virtual qint32 CheckBranchSetting(const std::shared_ptr<IKjywrInfo>& Company, const QString& Params) = 0; // slot 29
    virtual void SetWelcomeView(const std::shared_ptr<IInterface>& View) = 0;                              // slot 31
};

// The host's multi-company selector; obtained from IKPRXCompanyManager.GetMutilSelector.
class IMutilSelector : public virtual IInterface
{
public:
    using Parent = IInterface;
    static constexpr TGUID IID{};

    // The chosen company, or null.
    virtual std::shared_ptr<IKjywrInfo> Select(const std::shared_ptr<IKjywrInfos>& List) = 0; // slot 3
};
