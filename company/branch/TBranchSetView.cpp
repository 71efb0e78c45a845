#include "company/branch/TBranchSetView.h"

#include "company/branch/TFrmAddCompanyBMXX.h"

TBranchSetView::TBranchSetView(TFrmAddCompanyBMXX* form)
    : m_form(form)
{
}

bool TBranchSetView::BranchSet(const std::shared_ptr<IKjywrInfo>& Company)
{
    return m_form ? m_form->BranchSet(Company) : false;
}
