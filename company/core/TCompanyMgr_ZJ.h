#pragma once

#include "company/core/TCompanyMgr.h"

// The Zhejiang company manager: companies are added by the provincial net-tax system's account.
class TCompanyMgr_ZJ : public TCompanyMgr
{
public:
    using TCompanyMgr::TCompanyMgr;

    // TframeBaseInfo_ZJ, then the common steps.
    void InitRegisteStepUI(IRegisteWizard& Wizard) override;
    // "6071"
    QString GetActionCode() override;
    bool DoGenerateSwitchRpt(const std::shared_ptr<IKPRXTicketInfo>& Info, QString& RequestFile) override;
    // The reply "jyjg.xml".
    void DoParseSwitchResponseFile(const QStringList& Files, QString& Nsrsbh) override;
    // Tfrm_NewCompany_ZJ (Tfrm_NewCompany_SBMM in SBMM mode).
    bool AddCompany() override;
};
