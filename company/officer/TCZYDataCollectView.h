#pragma once

#include "shell/intf/f_KPRXCompanyMgrIntf.h"

#include <QPointer>

class Tfrm_CZYDataCollect;

// The dialog's view object for the host: a dialog is owned by its Qt parent, not by a shared_ptr,
// so the host is handed this small object, which forwards to the dialog while it lives.
class TCZYDataCollectView : public TInterfacedObject<ICZYDataCollectView>
{
public:
    explicit TCZYDataCollectView(Tfrm_CZYDataCollect* dialog);

    // False once the dialog is gone.
    bool Collect() override;

private:
    QPointer<Tfrm_CZYDataCollect> m_dialog;
};
