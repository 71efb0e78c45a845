#include "company/core/TCompanyMgr_STD.h"

#include "company/core/ICompanyDialogs.h"

bool TCompanyMgr_STD::AddCompany()
{
    return ShowAddCompanyForm("TCompanyMgr_STD.AddCompany", TNewCompanyForm::Tfrm_NewCompany_STD);
}
