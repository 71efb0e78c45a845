#include "host/services/network/TServiceAddress.h"

#include "host/services/network/TServiceAddressEntry.h"

TServiceAddress::TServiceAddress(qint32 kind, std::shared_ptr<TServiceAddressEntry> entry)
    : kind_(kind)
    , entry_(std::move(entry))
{
}

qint32 TServiceAddress::GetAddressKind()
{
    return kind_;
}

std::shared_ptr<IServiceAddressEntry> TServiceAddress::GetEntry()
{
    return entry_;
}
