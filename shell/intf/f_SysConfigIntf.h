#pragma once

#include "shell/intf/f_BaseVarIntf.h"

// The installation's system configuration.
class ISysConfig : public virtual IBaseGlobalVar
{
public:
    using Parent = IBaseGlobalVar;
    static constexpr TGUID IID = makeGuid("{78F170DC-039B-4138-81F8-60DEF3FD51E0}");
    // 206 own operations

    virtual bool IsCACheckEnabled() = 0;        // slot 91
    virtual bool ShowHousingFundCap() = 0;      // slot 93
    virtual bool IsMultiCompanyManage() = 0;    // slot 99
    virtual bool GetLoginPasswordDefault() = 0; // slot 118
    virtual qint32 GetDeclareMode() = 0;        // slot 147
    virtual bool IsSBMMMode() = 0;              // slot 151
    virtual bool IsCompanyLimitOn() = 0;        // slot 154
    virtual qint32 GetMaxCompanyCount() = 0;    // slot 155
    virtual bool IsDBBackupStepEnabled() = 0;   // slot 176
    virtual bool IsSpecialMode() = 0;           // slot 180
    virtual qint32 GetSSLOption() = 0;          // slot 213
    virtual QString GetWebBaseURL() = 0;        // slot 215
};
