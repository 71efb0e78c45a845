#pragma once

#include "shell/intf/f_CACheckInterface.h"

// The company library's certificate check before a company is entered. What it checks is the
// host's to configure: Config/CACheck.ini in the data folder names the taxpayer ids that need the
// check and the answer the check gives, and whether the library offers a check at all.
class TCACommonCheck : public TInterfacedObject<ICACommonCheck>
{
public:
    bool NeedCheck(const QString& Nsrsbh) override;
    qint32 RunCheck(const QString& Nsrsbh, QString& Msg) override;

    // False when the installation's library has no check to offer (CACheck/Offered=false).
    static bool Offered();
};
