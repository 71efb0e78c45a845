#pragma once

#include "host/services/HostServicesGlobal.h"

#include "shell/intf/f_SysConfigIntf.h"

#include <QVariant>

#include <memory>
#include <mutex>

class TAppEnvironment;

// The installation's system parameters: section [SysConfig] of SysConfig.ini in the config folder,
// one key per operation name, each with a built-in default.
class QVSERVICES_EXPORT TSysConfig : public TInterfacedObject<ISysConfig>
{
public:
    explicit TSysConfig(std::shared_ptr<TAppEnvironment> environment);

    bool IsCACheckEnabled() override;
    bool ShowHousingFundCap() override;
    bool IsMultiCompanyManage() override;
    bool GetLoginPasswordDefault() override;
    qint32 GetDeclareMode() override;
    bool IsSBMMMode() override;
    bool IsCompanyLimitOn() override;
    qint32 GetMaxCompanyCount() override;
    bool IsDBBackupStepEnabled() override;
    bool IsSpecialMode() override;
    qint32 GetSSLOption() override;
    QString GetWebBaseURL() override;

    // Host side. Name is the operation's ("IsSBMMMode"); false for a name that is none of them.
    bool SetValue(const QString& name, const QVariant& value);
    // Back to the built-in default.
    bool ResetValue(const QString& name);
    // The value the operation answers; invalid for an unknown name.
    QVariant Value(const QString& name);
    static QVariant DefaultValue(const QString& name);
    static QStringList Names();
    QString FileName();
    // The web base address of this run's own tax-authority service (qvhost's in-process one),
    // answered while SysConfig.ini sets none; empty takes it away. Nothing of it is stored.
    void SetRunWebBaseURL(const QString& url);

private:
    // The file to read from: its folder is not made for a read (a write makes it).
    QString readFileName() const;
    std::shared_ptr<TAppEnvironment> environment_;
    std::mutex lock_;
    QString runWebBaseUrl_;
};
