// Every declaration of the host's interfaces, for the substitute host and for tests. A guard rather
// than #pragma once: the header is also compiled on its own, as the check of the declarations.
#ifndef QV_HOSTINTF_H
#define QV_HOSTINTF_H

#include "IInterface.h"
#include "f_AppMgrIntf.h"
#include "f_BaseVarIntf.h"
#include "f_BusinessIntf.h"
#include "f_CACheckInterface.h"
#include "f_CZYXXMgrIntf.h"
#include "f_CodeDictIntf.h"
#include "f_CommonIntf.h"
#include "f_CompanyIntfDef.h"
#include "f_DBAccessIntf.h"
#include "f_DBIntf.h"
#include "f_DebugIntf.h"
#include "f_DeclareInfoIntf.h"
#include "f_DownloadIntf.h"
#include "f_GlobalAccessIntf.h"
#include "f_GlobalVarIntf.h"
#include "f_HttpIntf.h"
#include "f_IdentityVerificationIntf.h"
#include "f_KPRXCompanyMgrIntf.h"
#include "f_KPRXMgrIntf.h"
#include "f_KjywrIntf.h"
#include "f_ListIntf.h"
#include "f_NetMgrIntf.h"
#include "f_PlatformIntf.h"
#include "f_SBInfoIntf.h"
#include "f_SHCAMgrIntf.h"
#include "f_ServiceIntf.h"
#include "f_SysConfigIntf.h"
#include "f_UIIntf.h"

#endif // QV_HOSTINTF_H
