#pragma once

#include "host/services/HostServicesGlobal.h"

#include "shell/intf/f_PlatformIntf.h"

#include <memory>

class TServiceAddressEntry;

// A named service's address: its kind and one entry.
class QVSERVICES_EXPORT TServiceAddress : public TInterfacedObject<IServiceAddress>
{
public:
    TServiceAddress(qint32 kind, std::shared_ptr<TServiceAddressEntry> entry);

    qint32 GetAddressKind() override;
    std::shared_ptr<IServiceAddressEntry> GetEntry() override;

private:
    const qint32 kind_;
    const std::shared_ptr<TServiceAddressEntry> entry_;
};
