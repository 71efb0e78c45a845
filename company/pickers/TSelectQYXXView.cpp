#include "company/pickers/TSelectQYXXView.h"

#include "company/pickers/TfrmSelectQYXX.h"

TSelectQYXXView::TSelectQYXXView(TfrmSelectQYXX* form)
    : m_form(form)
{
}

std::shared_ptr<IKjywrInfo> TSelectQYXXView::Pick(const std::shared_ptr<IKjywrInfos>& List)
{
    return m_form ? m_form->Pick(List) : nullptr;
}
