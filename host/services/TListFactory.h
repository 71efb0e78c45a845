#pragma once

#include "host/services/HostServicesGlobal.h"

#include "shell/intf/f_ListIntf.h"

class QVSERVICES_EXPORT TListFactory : public TInterfacedObject<IListFactory>
{
public:
    std::shared_ptr<INamedList> NewNamedList(qint32 HashSize = 389) override;
    std::shared_ptr<IStringList> NewHashedStringList(qint32 HashSize = 389) override;
    std::shared_ptr<IStringList> NewStringList() override;
};
