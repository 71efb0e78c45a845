#pragma once

#include "platform/QvPlatformGlobal.h"
#include "shell/intf/IInterface.h"

class IProxyInfo;
class IServiceAddressEntry;
class IStringList;

// The host platform: start parameters, region, service addresses, company context, officers.
class IPlatformManager : public virtual IInterface
{
public:
    using Parent = IInterface;
    static constexpr TGUID IID = makeGuid("{644D3FE1-3F3E-47E4-A51C-8FC1179C5494}");
    // 140 own operations

    virtual QString GetRegionCode() = 0;                                                                     // slot 20
    virtual QString GetHostVersion() = 0;                                                                    // slot 33
    // Fills List with the start parameters; the module reads them only after an answer of 1.
    virtual qint32 GetStartParams(const std::shared_ptr<IStringList>& List) = 0;                             // slot 34
    virtual void GetFunctionCodes(const std::shared_ptr<IStringList>& List) = 0;                             // slot 57
    virtual bool IsNormalStart() = 0;                                                                        // slot 66
    // Both arguments are always 0.
    virtual std::shared_ptr<IProxyInfo> GetProxyInfo(qint32 Reserved1, qint32 Reserved2) = 0;                // slot 80
    // Name is "GRSDSFSJSCOMMUNICATION" as a rule (no default: Reserved follows it); the module passes
    // the current company key as Reserved. The answer supports IServiceAddress.
    virtual std::shared_ptr<IInterface> GetServiceAddress(const QString& Name, const QString& Reserved) = 0; // slot 81
    virtual QString DecodeSavedPassword(const QString& S) = 0;                                               // slot 87
    virtual void SetCurrentCompanyId(qint32 Id, qint32 Flag = 0) = 0;                                        // slot 88
    virtual void SetCryptType(const QString& Id, const QString& Code) = 0;                                   // slot 90
    virtual void ShowNetworkSettings() = 0;                                                                  // slot 95
    virtual void FormActivated(HWND Handle) = 0;                                                             // slot 96
    virtual QString GetStartParam(const QString& Name) = 0;                                                  // slot 99
    virtual QString GetLoginChannel() = 0;                                                                   // slot 102
    // 0 on success.
    virtual qint32 SwitchCompanyByNsrsbh(const QString& Nsrsbh) = 0;                                         // slot 116
    virtual QString GetQyidByNsrsbh(const QString& Nsrsbh) = 0;                                              // slot 119
    // The platform's tax officer (办税员). UserId is empty when the platform knows none; the other
    // four texts are the platform's own.
    virtual void GetBsyUser(QString& UserId, QString& Value2, QString& Value3, QString& Value4,
                            QString& Value5) = 0;                                                            // slot 121
    // 0 on success. Flag is always 0, Role "admin"; CompanyId is the company's numeric id as decimal
    // text. Options ("SyncType=2") is passed by reference.
    virtual qint32 AddBsyUser(const QString& Mobile, qint32 Flag, const QString& Name, const QString& Role,
                              const QString& Address, const QString& CompanyId, QString& UserId,
                              QString& Options) = 0;                                                         // slot 122
    // As AddBsyUser, for an officer the platform knows; Options "SyncType=2;VerifyMobile=2".
    virtual qint32 UpdateBsyUser(const QString& UserId, const QString& Mobile, qint32 Flag, const QString& Name,
                                 const QString& Role, const QString& Address, QString& Options) = 0;         // slot 123
    // No caller fixes these arguments; the company goes by taxpayer id, as in the platform's other
    // company operations. 0 on success.
    virtual qint32 DeleteCompany(const QString& Nsrsbh) = 0;                                                 // slot 125
    virtual QString GetLastErrorText() = 0;                                                                  // slot 136
};

// The address object of IPlatformManager.GetServiceAddress. This and the two interfaces below are
// ours: the host passes these objects as plain interfaces and the module reaches them by type; the
// slots are those the module calls.
class IServiceAddress : public virtual IInterface
{
public:
    using Parent = IInterface;
    static constexpr TGUID IID{};

    // Handed on to IHttpClient.SetURL.
    virtual qint32 GetAddressKind() = 0;                          // slot 9
    virtual std::shared_ptr<IServiceAddressEntry> GetEntry() = 0; // slot 34
};

class IServiceAddressEntry : public virtual IInterface
{
public:
    using Parent = IInterface;
    static constexpr TGUID IID{};

    // Scheme and host, "https://..." for a secured service.
    virtual QString GetHost() = 0; // slot 3
    virtual qint32 GetPort() = 0;  // slot 4
    virtual QString GetPath() = 0; // slot 5
};

// The host's proxy settings; the module passes them to IHttpClient.SetProxy.
class IProxyInfo : public virtual IInterface
{
public:
    using Parent = IInterface;
    static constexpr TGUID IID{};

    virtual bool IsEnabled() = 0;      // slot 4
    virtual QString GetHost() = 0;     // slot 5
    virtual qint32 GetKind() = 0;      // slot 6
    virtual QString GetUserName() = 0; // slot 7
    virtual qint32 GetPort() = 0;      // slot 8
    virtual QString GetPassword() = 0; // slot 9
};
