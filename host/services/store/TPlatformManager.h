#pragma once

#include "host/services/HostServicesGlobal.h"

#include "shell/intf/f_PlatformIntf.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

class IDebugger;
class TAppEnvironment;
class THostKey;

// A tax officer (办税员) the platform knows, registered for one company.
struct TBsyUser
{
    QString userId;
    QString mobile;
    QString name;
    QString role;
    QString address;
    QString companyId; // the company's numeric id as decimal text
    QString options;
};

// The host platform. Its settings live in section [Platform] of Platform.ini in the config folder;
// start parameters, the taxpayer register and the officers are the running host's, in memory.
class QVSERVICES_EXPORT TPlatformManager : public TInterfacedObject<IPlatformManager>
{
public:
    TPlatformManager(std::shared_ptr<TAppEnvironment> environment, std::shared_ptr<THostKey> key,
                     std::shared_ptr<IDebugger> debugger);

    QString GetRegionCode() override;
    QString GetHostVersion() override;
    // Adds one item, the start parameters as one parameter string ("a=1;b=2;", values escaped),
    // and answers 1; with no start parameters it adds nothing and answers 0.
    qint32 GetStartParams(const std::shared_ptr<IStringList>& List) override;
    void GetFunctionCodes(const std::shared_ptr<IStringList>& List) override;
    bool IsNormalStart() override;
    std::shared_ptr<IProxyInfo> GetProxyInfo(qint32 Reserved1, qint32 Reserved2) override;
    // The host has one service address; every name answers it. While the configuration names no
    // port, the default address is answered.
    std::shared_ptr<IInterface> GetServiceAddress(const QString& Name, const QString& Reserved) override;
    // Empty when S is empty or was not made by EncodeSavedPassword with this installation's key.
    QString DecodeSavedPassword(const QString& S) override;
    void SetCurrentCompanyId(qint32 Id, qint32 Flag = 0) override;
    void SetCryptType(const QString& Id, const QString& Code) override;
    void ShowNetworkSettings() override;
    void FormActivated(HWND Handle) override;
    // Case-insensitive name; empty when the host was not started with it.
    QString GetStartParam(const QString& Name) override;
    QString GetLoginChannel() override;
    qint32 SwitchCompanyByNsrsbh(const QString& Nsrsbh) override;
    QString GetQyidByNsrsbh(const QString& Nsrsbh) override;
    // The officer registered for the current company id; all empty when there is none.
    void GetBsyUser(QString& UserId, QString& Value2, QString& Value3, QString& Value4, QString& Value5) override;
    qint32 AddBsyUser(const QString& Mobile, qint32 Flag, const QString& Name, const QString& Role,
                      const QString& Address, const QString& CompanyId, QString& UserId, QString& Options) override;
    qint32 UpdateBsyUser(const QString& UserId, const QString& Mobile, qint32 Flag, const QString& Name,
                         const QString& Role, const QString& Address, QString& Options) override;
    qint32 DeleteCompany(const QString& Nsrsbh) override;
    QString GetLastErrorText() override;

    // Host side.
    // Settings by name: RegionCode, HostVersion, NormalStart, LoginChannel, ServiceHost, ServicePort
    // (0: not configured), ServicePath, AddressKind, ProxyEnabled, ProxyHost, ProxyPort, ProxyKind,
    // ProxyUserName, FunctionCodes (a list). False for another name or a value of the wrong type.
    bool SetValue(const QString& name, const QVariant& value);
    QVariant Value(const QString& name);
    static QStringList Names();
    QString FileName();
    // The proxy password stays in memory: the settings file holds nothing secret.
    void SetProxyPassword(const QString& password);
    QString ProxyPassword() const;
    // The address of this run's own tax-authority service (qvhost's in-process one), answered while
    // the configuration names no port; an empty host takes it away. Nothing of it is stored.
    void SetDefaultServiceAddress(const QString& host, qint32 port, const QString& path = QString());
    bool HasConfiguredServiceAddress();

    // "name=value" texts, as the host was started with them.
    void SetStartParams(const QStringList& params);
    QStringList StartParams() const;

    // The stored form of a remembered password, for DecodeSavedPassword; empty on failure.
    QString EncodeSavedPassword(const QString& plain);

    // Whether the host's company records hold a valid company of that taxpayer id: the platform
    // knows those too, beside the ones its register was told of.
    using CompanyLookup = std::function<bool(const QString& Nsrsbh)>;
    void SetCompanyLookup(CompanyLookup lookup);

    // The platform's taxpayer register; an empty qyid gets the next number.
    void AddKnownCompany(const QString& nsrsbh, const QString& qyid = QString());
    QStringList KnownCompanies() const;
    // The taxpayer id switched to last; empty before.
    QString CurrentNsrsbh() const;
    qint32 CurrentCompanyId() const;
    QString CryptType(const QString& id) const;
    QList<TBsyUser> Officers() const;
    // How the next AddBsyUser or UpdateBsyUser fails, as a platform out of reach would: Refuse
    // answers -1 with a last-error text, Raise throws. Once, then the calls work again.
    enum class TBsyUserFailure
    {
        None,
        Refuse,
        Raise,
    };
    void FailNextBsyUserCall(TBsyUserFailure how);
    // The next SetCryptType raises instead of storing; once.
    void RaiseOnNextSetCryptType();

    // The calls that only tell the platform something, in order: "SetCurrentCompanyId 5 0",
    // "SetCryptType <id> <code>", "ShowNetworkSettings", "FormActivated <handle>",
    // "GetServiceAddress <name> <reserved>".
    QStringList Calls() const;
    void ClearCalls();

    void SetInteractive(bool interactive) { interactive_ = interactive; }

private:
    // The file to read from: its folder is not made for a read (a write makes it).
    QString readFileName() const;
    qint32 fail(const QString& text);
    // The failure FailNextBsyUserCall set, used up: true when the call is to answer -1.
    bool takeBsyUserFailure();
    void record(const QString& call);
    qint32 indexOfCompany(const QString& nsrsbh) const;

    const std::shared_ptr<TAppEnvironment> environment_;
    const std::shared_ptr<THostKey> key_;
    const std::shared_ptr<IDebugger> debugger_;
    std::atomic<bool> interactive_{false};

    mutable std::mutex lock_;
    QString proxyPassword_;
    QString defaultHost_;
    qint32 defaultPort_ = 0;
    QString defaultPath_;
    CompanyLookup companyLookup_;
    QStringList startParams_;
    struct TKnownCompany
    {
        QString nsrsbh;
        QString qyid;
    };
    QList<TKnownCompany> companies_;
    qint32 nextQyid_ = 1;
    QString currentNsrsbh_;
    qint32 currentCompanyId_ = 0;
    QHash<QString, QString> cryptTypes_;
    QList<TBsyUser> officers_;
    qint32 nextUserId_ = 1;
    TBsyUserFailure nextBsyUserFailure_ = TBsyUserFailure::None;
    bool raiseOnSetCryptType_ = false;
    QString lastErrorText_;
    QStringList calls_;
};
