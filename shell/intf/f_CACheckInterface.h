#pragma once

#include "shell/intf/IInterface.h"

// Region check before entering a company; returned by the company library, not by the host factory.
class ICACommonCheck : public virtual IInterface
{
public:
    using Parent = IInterface;
    static constexpr TGUID IID = makeGuid("{27B45DAA-CAEA-418F-8A2D-D5BB401667AB}");
    // 7 own operations

    virtual bool NeedCheck(const QString& Nsrsbh) = 0;                // slot 3
    // 0 when the company may be entered; otherwise Msg is the text to show.
    virtual qint32 RunCheck(const QString& Nsrsbh, QString& Msg) = 0; // slot 4
};
