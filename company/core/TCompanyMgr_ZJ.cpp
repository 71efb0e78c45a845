#include "company/core/TCompanyMgr_ZJ.h"

#include "company/core/ICompanyDialogs.h"
#include "company/core/IRegisteWizard.h"

// The exchange operations of this variant are with the others in TCompanyMgrExchange.cpp.

void TCompanyMgr_ZJ::InitRegisteStepUI(IRegisteWizard& Wizard)
{
    AddRegionSteps(Wizard, TRegisteFrame::TframeBaseInfo_ZJ);
}

QString TCompanyMgr_ZJ::GetActionCode()
{
    return QStringLiteral("6071");
}

bool TCompanyMgr_ZJ::AddCompany()
{
    return ShowAddCompanyForm("TCompanyMgr_ZJ.AddCompany", TNewCompanyForm::Tfrm_NewCompany_ZJ);
}
