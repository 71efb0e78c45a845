#pragma once

#include "company/core/TCompanyMgr.h"

// The company manager of every region without a variant of its own.
class TCompanyMgr_STD : public TCompanyMgr
{
public:
    using TCompanyMgr::TCompanyMgr;

    // Tfrm_NewCompany_STD (Tfrm_NewCompany_SBMM in SBMM mode).
    bool AddCompany() override;
};
