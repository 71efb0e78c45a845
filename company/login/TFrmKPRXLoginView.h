#pragma once

#include "company/login/TFrmKPRXLoginIntf.h"

#include <QPointer>

class TFrmKPRXLogin;

// The form's view interface: a QDialog cannot be owned by a shared_ptr, so the form owns this
// and it only points back. Once the form is gone ShowLongin answers false.
class TFrmKPRXLoginView : public TInterfacedObject<ITFrmKPRXLoginView>
{
public:
    explicit TFrmKPRXLoginView(TFrmKPRXLogin* Form);
    bool ShowLongin() override;

private:
    QPointer<TFrmKPRXLogin> m_form;
};
