#pragma once

#include "shell/intf/f_BusinessIntf.h"
#include "shell/intf/f_CommonIntf.h"

class IKjywrInfos;

// A company (withholding agent, 扣缴义务人) record.
class IKjywrInfo : public virtual IBusinessObject
{
public:
    using Parent = IBusinessObject;
    static constexpr TGUID IID = makeGuid("{95A8C451-12D2-479B-B6A8-9ADED215A301}");
    // 140 own operations
    // Slots before the first own one belong to IBusinessObject; those the module calls on this interface
    // are declared here.

    virtual void Assign(const std::shared_ptr<IKjywrInfo>& Source) = 0;                       // slot 15
    virtual std::shared_ptr<IErrorInfo> GetLastError() = 0;                                   // slot 19
    virtual qint32 GetId() = 0;                                                               // slot 24
    virtual QString GetLegalPerson() = 0;                                                     // slot 28
    virtual QString GetAddress() = 0;                                                         // slot 31
    virtual QString GetAccount() = 0;                                                         // slot 32
    virtual QString GetNsrsbh() = 0;                                                          // slot 33
    virtual QString GetTaxOffice() = 0;                                                       // slot 36
    virtual QString GetPhone() = 0;                                                           // slot 38
    virtual QString GetName() = 0;                                                            // slot 41
    virtual QString GetRemark() = 0;                                                          // slot 52
    virtual void LoadById(qint32 Id) = 0;                                                     // slot 58
    virtual void SetAccount(const QString& S) = 0;                                            // slot 61
    virtual void SetNsrsbh(const QString& S) = 0;                                             // slot 70
    virtual void SetCAId(const QString& S) = 0;                                               // slot 75
    virtual void SetRemark(const QString& S) = 0;                                             // slot 90
    virtual qint32 Save(const QString& Params = QString::fromLatin1("SAVETYPE=UPDATE;")) = 0; // slot 101
    // Makes the host work in this company's context.
    virtual void InitContext() = 0;                                                           // slot 103
    virtual qint32 GetRegisterMode() = 0;                                                     // slot 111
    virtual qint32 GetBranchStatus() = 0;                                                     // slot 121
    virtual QString GetBranchNo() = 0;                                                        // slot 122
    virtual QString GetBranchName() = 0;                                                      // slot 123
    virtual bool IsBranchEnabled() = 0;                                                       // slot 124
    virtual QString GetTaxBranch() = 0;                                                       // slot 139
    virtual QString GetRegisterType() = 0;                                                    // slot 143
    // The host's date-time: days since 1899-12-30, the fraction the time of day; 0 when unknown.
    virtual double GetRegisterDate() = 0;                                                     // slot 145
    virtual QString GetTaxpayerState() = 0;                                                   // slot 157
};

class IKjywrInfos : public virtual IItems
{
public:
    using Parent = IItems;
    static constexpr TGUID IID = makeGuid("{05856CE9-1A45-47B5-8A97-F050A576687E}");
    // 21 own operations
    // Slots before the first own one belong to IItems; those the module calls on this interface
    // are declared here.

    virtual qint32 Count() = 0;                                    // slot 13
    virtual std::shared_ptr<IKjywrInfo> GetItem(qint32 Index) = 0; // slot 17
    virtual void Clear() = 0;                                      // slot 26
    virtual void Add(const std::shared_ptr<IKjywrInfo>& Item) = 0; // slot 28
};

// The host's store of company records.
class IKjywrInfoManager : public virtual IInterface
{
public:
    using Parent = IInterface;
    static constexpr TGUID IID = makeGuid("{B87C6B38-FDDC-4316-9C4F-FBF0D438FEB0}");

    virtual std::shared_ptr<IKjywrInfo> NewKjywrInfo() = 0;   // slot 15
    virtual std::shared_ptr<IKjywrInfos> NewKjywrInfos() = 0; // slot 17
    // 0 on success. An empty Nsrsbh loads every company; Flag is 1 or 0.
    virtual qint32 LoadKjywrInfos(std::shared_ptr<IKjywrInfos>& List, const QString& Nsrsbh,
                                  qint32 Flag) = 0;           // slot 22
    virtual bool GetCurrentCompanyId(QString& Id) = 0;        // slot 25
    // A company registered by the registration wizard stays open from its first step until the
    // wizard's last step is saved, also across a killed or cancelled run: 1 open, 0 not (finished,
    // or not registered by the wizard), -1 when the store cannot tell.
    virtual qint32 GetRegistrationOpen(const std::shared_ptr<IKjywrInfo>& Company) = 0; // slot 26
    // 0 once stored, -1 otherwise.
    virtual qint32 SetRegistrationOpen(const std::shared_ptr<IKjywrInfo>& Company, bool Open) = 0; // slot 27
};
