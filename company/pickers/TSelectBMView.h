#pragma once

#include "shell/intf/f_KPRXCompanyMgrIntf.h"

#include <QPointer>

class Tfrm_SelectBM;

// The department picker's view object for the host, forwarding to the form while it lives.
class TSelectBMView : public TInterfacedObject<ISelectBMView>
{
public:
    explicit TSelectBMView(Tfrm_SelectBM* form);

    // Null once the form is gone.
    std::shared_ptr<IKjywrInfo> Select(const std::shared_ptr<IKjywrInfos>& List) override;

private:
    QPointer<Tfrm_SelectBM> m_form;
};
