#include "company/officer/TCZYDataCollectView.h"

#include "company/officer/Tfrm_CZYDataCollect.h"

TCZYDataCollectView::TCZYDataCollectView(Tfrm_CZYDataCollect* dialog)
    : m_dialog(dialog)
{
}

bool TCZYDataCollectView::Collect()
{
    return m_dialog ? m_dialog->Collect() : false;
}
