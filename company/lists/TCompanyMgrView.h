#pragma once

#include "shell/intf/f_KPRXCompanyMgrIntf.h"

#include <QPointer>

class TFrmCompanyMgrView;

// The company view's view object for the host: the form is owned by its Qt parent, not by a
// shared_ptr, so the host is handed this small object, which forwards to the form while it lives.
class TCompanyMgrView : public TInterfacedObject<ICompanyMgrView>
{
public:
    explicit TCompanyMgrView(TFrmCompanyMgrView* form);

    // Null once the form is gone.
    std::shared_ptr<IKjywrInfo> Select(const std::shared_ptr<IKjywrInfos>& List) override;

private:
    QPointer<TFrmCompanyMgrView> m_form;
};
