// Every declaration of the host's interfaces, for the substitute host and for tests. A guard rather
// than #pragma once: the header is also compiled on its own, as the check of the declarations.
#ifndef QV_HOSTINTF_H
#define QV_HOSTINTF_H

#include "shell/intf/IInterface.h"
#include "shell/intf/f_AppMgrIntf.h"
#include "shell/intf/f_BaseVarIntf.h"
#include "shell/intf/f_BusinessIntf.h"
#include "shell/intf/f_CACheckInterface.h"
#include "shell/intf/f_CZYXXMgrIntf.h"
#include "shell/intf/f_CodeDictIntf.h"
#include "shell/intf/f_CommonIntf.h"
#include "shell/intf/f_CompanyIntfDef.h"
#include "shell/intf/f_DBAccessIntf.h"
#include "shell/intf/f_DBIntf.h"
#include "shell/intf/f_DebugIntf.h"
#include "shell/intf/f_DeclareInfoIntf.h"
#include "shell/intf/f_DownloadIntf.h"
#include "shell/intf/f_GlobalAccessIntf.h"
#include "shell/intf/f_GlobalVarIntf.h"
#include "shell/intf/f_HttpIntf.h"
#include "shell/intf/f_IdentityVerificationIntf.h"
#include "shell/intf/f_KPRXCompanyMgrIntf.h"
#include "shell/intf/f_KPRXMgrIntf.h"
#include "shell/intf/f_KjywrIntf.h"
#include "shell/intf/f_ListIntf.h"
#include "shell/intf/f_NetMgrIntf.h"
#include "shell/intf/f_PlatformIntf.h"
#include "shell/intf/f_SBInfoIntf.h"
#include "shell/intf/f_SHCAMgrIntf.h"
#include "shell/intf/f_ServiceIntf.h"
#include "shell/intf/f_SysConfigIntf.h"
#include "shell/intf/f_UIIntf.h"

#endif // QV_HOSTINTF_H
