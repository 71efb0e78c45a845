#pragma once

#include "platform/QvPlatformGlobal.h"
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

// The routine of SetModeCallback: the host calls it during its company flow so that the module
// announces the start mode. Arg is not read.
using TModeCallbackProc = void(QV_STDCALL*)(quint32 Arg);

// The views the module registers with the company manager. Each is one form's one-method view;
// none has a GUID: the host keeps the object it was given and calls it directly, in its GUI
// thread, until the module hands the registration back (Set...View with none) before it unloads.

// The registration wizard. 0 with Company the registered company; 3 when the user cancelled; -1
// on failure. Reserved is not read.
class IRegisteView : public virtual IInterface
{
public:
    using Parent = IInterface;
    static constexpr TGUID IID{};

    virtual qint32 ShowRegiste(void* Reserved, std::shared_ptr<IKjywrInfo>& Company) = 0;
};

// The company view: the company the user chose to enter, or null.
class ICompanyMgrView : public virtual IInterface
{
public:
    using Parent = IInterface;
    static constexpr TGUID IID{};

    virtual std::shared_ptr<IKjywrInfo> Select(const std::shared_ptr<IKjywrInfos>& List) = 0;
};

// The company picker over companies that share a taxpayer id: the confirmed company, or null.
class ISelectQYXXView : public virtual IInterface
{
public:
    using Parent = IInterface;
    static constexpr TGUID IID{};

    virtual std::shared_ptr<IKjywrInfo> Pick(const std::shared_ptr<IKjywrInfos>& List) = 0;
};

// The department picker over the department records of one taxpayer id: the chosen one, or null.
class ISelectBMView : public virtual IInterface
{
public:
    using Parent = IInterface;
    static constexpr TGUID IID{};

    virtual std::shared_ptr<IKjywrInfo> Select(const std::shared_ptr<IKjywrInfos>& List) = 0;
};

// The department settings of a company, shown modally: true when they were saved.
class IBranchSetView : public virtual IInterface
{
public:
    using Parent = IInterface;
    static constexpr TGUID IID{};

    virtual bool BranchSet(const std::shared_ptr<IKjywrInfo>& Company) = 0;
};

// The log-in viewer (account, QR code or local password): true once the user is logged in.
// Params is the host's parameter text; the viewer does not read it.
class ILoginViewer : public virtual IInterface
{
public:
    using Parent = IInterface;
    static constexpr TGUID IID{};

    virtual bool ShowLongin(const QString& Params) = 0;
};

// The tax officer's data: shown modally when none exist yet; true once it was shown, false when
// the data exist (nothing shown) or on failure.
class ICZYDataCollectView : public virtual IInterface
{
public:
    using Parent = IInterface;
    static constexpr TGUID IID{};

    virtual bool Collect() = 0;
};

// The first-run welcome picture, shown modally until it closes itself; the modal result.
class IWelcomeView : public virtual IInterface
{
public:
    using Parent = IInterface;
    static constexpr TGUID IID{};

    virtual int ShowWelcome() = 0;
};
