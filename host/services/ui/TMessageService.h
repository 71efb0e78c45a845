#pragma once

#include "host/services/HostServicesGlobal.h"

#include "shell/intf/f_UIIntf.h"

// The host's message service. The module only hands it on to the managers, so it has no
// operations of its own yet.
class QVSERVICES_EXPORT TMessageService : public TInterfacedObject<IMessageService>
{
};
