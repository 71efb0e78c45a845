#pragma once

#include "company/core/TCompanyMgr.h"

// The Shanghai company manager: a company registered with a certificate key (register mode 1)
// passes the key's PIN check and the identity check before it is entered.
class TCompanyMgr_SH : public TCompanyMgr
{
public:
    // Answer codes of the certificate manager's VerifyPin, as the advice dialogs tell them apart.
    static constexpr qint32 CodeNoCertificate = qint32(0x82040053);
    static constexpr qint32 CodeNoPinSet = qint32(0x82040000);
    static constexpr qint32 CodeWrongCompany = qint32(0x82040035);
    static constexpr qint32 CodeWrongPin = qint32(0x82040037);
    static constexpr qint32 CodeWrongPinToo = qint32(0x82040003);
    static constexpr qint32 CodeLocked = qint32(0x82040054);
    static constexpr qint32 CodeNoDriver = 9999999;

    using TCompanyMgr::TCompanyMgr;

    // TframeBaseInfo_SH, then the common steps.
    void InitRegisteStepUI(IRegisteWizard& Wizard) override;
    // The host's verdict on the user's identity; a failure is shown as the host's result.
    bool DoIdentityCheck(const std::shared_ptr<IKjywrInfo>& Company) override;
    // The certificate PIN (the host's, else asked), checked by the certificate manager; the time it
    // took, the prompt included, is kept and written to "XNCJ"/"caCheckTime" on success.
    bool DoCACheck(bool AllowRetry) override;
    // Tfrm_NewCompany_SH (Tfrm_NewCompany_SBMM in SBMM mode).
    bool AddCompany() override;
};
