#include "company/lists/TCompanyMgrView.h"

#include "company/lists/TFrmCompanyMgrView.h"

TCompanyMgrView::TCompanyMgrView(TFrmCompanyMgrView* form)
    : m_form(form)
{
}

std::shared_ptr<IKjywrInfo> TCompanyMgrView::Select(const std::shared_ptr<IKjywrInfos>& List)
{
    return m_form ? m_form->Select(List) : nullptr;
}
