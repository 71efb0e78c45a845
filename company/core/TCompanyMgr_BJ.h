#pragma once

#include "company/core/TCompanyMgr.h"

// The Beijing company manager: an external call may bring a log-in ticket, which the tax
// authority turns into the taxpayer id.
class TCompanyMgr_BJ : public TCompanyMgr
{
public:
    using TCompanyMgr::TCompanyMgr;

    // The start parameter "nsrsbh", else the taxpayer id of the start parameter "ticket".
    QString FetchNSRSBHByParam() override;
    // "6058"
    QString GetActionCode() override;
    bool DoGenerateSwitchRpt(const std::shared_ptr<IKPRXTicketInfo>& Info, QString& RequestFile) override;
    // The reply "sb_head.xml".
    void DoParseSwitchResponseFile(const QStringList& Files, QString& Nsrsbh) override;
    // Tfrm_NewCompany_STD (Tfrm_NewCompany_SBMM in SBMM mode).
    bool AddCompany() override;
};
