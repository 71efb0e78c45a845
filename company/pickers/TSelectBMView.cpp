#include "company/pickers/TSelectBMView.h"

#include "company/pickers/Tfrm_SelectBM.h"

TSelectBMView::TSelectBMView(Tfrm_SelectBM* form)
    : m_form(form)
{
}

std::shared_ptr<IKjywrInfo> TSelectBMView::Select(const std::shared_ptr<IKjywrInfos>& List)
{
    return m_form ? m_form->Select(List) : nullptr;
}
