#include "company/core/TCompanyMgr_BJ.h"

#include "company/core/ICompanyDialogs.h"

// The exchange operations of this variant are with the others in TCompanyMgrExchange.cpp.

QString TCompanyMgr_BJ::GetActionCode()
{
    return QStringLiteral("6058");
}

bool TCompanyMgr_BJ::AddCompany()
{
    return ShowAddCompanyForm("TCompanyMgr_BJ.AddCompany", TNewCompanyForm::Tfrm_NewCompany_STD);
}
