#pragma once

#include "host/services/HostServicesGlobal.h"

#include "shell/intf/f_PlatformIntf.h"

// Where a service listens, as the host's settings give it.
class QVSERVICES_EXPORT TServiceAddressEntry : public TInterfacedObject<IServiceAddressEntry>
{
public:
    TServiceAddressEntry(QString host, qint32 port, QString path)
        : host_(std::move(host))
        , port_(port)
        , path_(std::move(path))
    {
    }

    QString GetHost() override { return host_; }
    qint32 GetPort() override { return port_; }
    QString GetPath() override { return path_; }

private:
    const QString host_;
    const qint32 port_;
    const QString path_;
};
