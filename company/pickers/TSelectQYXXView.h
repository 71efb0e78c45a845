#pragma once

#include "shell/intf/f_KPRXCompanyMgrIntf.h"

#include <QPointer>

class TfrmSelectQYXX;

// The company picker's view object for the host, forwarding to the form while it lives.
class TSelectQYXXView : public TInterfacedObject<ISelectQYXXView>
{
public:
    explicit TSelectQYXXView(TfrmSelectQYXX* form);

    // Null once the form is gone.
    std::shared_ptr<IKjywrInfo> Pick(const std::shared_ptr<IKjywrInfos>& List) override;

private:
    QPointer<TfrmSelectQYXX> m_form;
};
