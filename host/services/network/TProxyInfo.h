#pragma once

#include "host/services/HostServicesGlobal.h"

#include "shell/intf/f_PlatformIntf.h"

// The host's proxy settings at the moment they were asked for.
class QVSERVICES_EXPORT TProxyInfo : public TInterfacedObject<IProxyInfo>
{
public:
    struct Settings
    {
        bool enabled = false;
        QString host;
        qint32 kind = 0;
        QString userName;
        qint32 port = 0;
        QString password;
    };

    explicit TProxyInfo(Settings settings)
        : s_(std::move(settings))
    {
    }

    bool IsEnabled() override { return s_.enabled; }
    QString GetHost() override { return s_.host; }
    qint32 GetKind() override { return s_.kind; }
    QString GetUserName() override { return s_.userName; }
    qint32 GetPort() override { return s_.port; }
    QString GetPassword() override { return s_.password; }

private:
    const Settings s_;
};
