#include "TCompanyMgr_STD.h"

#include "ICompanyDialogs.h"

bool TCompanyMgr_STD::AddCompany()
{
    return ShowAddCompanyForm("TCompanyMgr_STD.AddCompany", TNewCompanyForm::Tfrm_NewCompany_STD);
}
