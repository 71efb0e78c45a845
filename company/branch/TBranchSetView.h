#pragma once

#include "shell/intf/f_KPRXCompanyMgrIntf.h"

#include <QPointer>

class TFrmAddCompanyBMXX;

// The form's view object for the host: the form is owned by its Qt parent, not by a shared_ptr, so
// the host is handed this small object, which forwards to the form while it lives.
class TBranchSetView : public TInterfacedObject<IBranchSetView>
{
public:
    explicit TBranchSetView(TFrmAddCompanyBMXX* form);

    // False once the form is gone.
    bool BranchSet(const std::shared_ptr<IKjywrInfo>& Company) override;

private:
    QPointer<TFrmAddCompanyBMXX> m_form;
};
