#include "company/wizard/TframeBaseInfo_SBMM.h"
#include "ui_TframeBaseInfo_SBMM.h"

#include "company/wizard/BaseInfoFrameSupport.h"

#include "ui/controls/TQmrtPanel.h"
#include "ui/controls/TYRNEdit.h"

TframeBaseInfo_SBMM::TframeBaseInfo_SBMM(QWidget* Owner)
    : TFrameRegBase(Owner)
    , ui(std::make_unique<Ui::TframeBaseInfo_SBMM>())
{
    ui->setupUi(this);
    basesupport::DecorateFrame(this, ui->imgLogo, 0);
    basesupport::SetHelpIcon(ui->img_NSRSBH);
    // The prompts are placeholders: grey while the field is empty, never its text.
    basesupport::RefusePaste(ui->edtSBMM);
}

TframeBaseInfo_SBMM::~TframeBaseInfo_SBMM() = default;

bool TframeBaseInfo_SBMM::ValidateInput()
{
    const TSbmmBaseInfo input{ui->edtNSRSBH->text(), ui->edtSBMM->text()};
    if (const auto failure = CheckSbmmBaseInfo(input, basesupport::HostTaxpayerIdCheck())) {
        ShowCheckFailure(*failure);
        return false;
    }
    return true;
}

bool TframeBaseInfo_SBMM::SaveInfo()
{
    return basesupport::GuardSave("TframeBaseInfo_SBMM.SaveInfo", m_entry, [&] {
        return m_entry.Save(
            NewCompanyReceiver(),
            [&]() -> std::optional<TRegistration> {
                if (!ValidateInput())
                    return std::nullopt;
                TRegistration registration;
                registration.values = {{TRegField::Nsrsbh, ui->edtNSRSBH->text()},
                                       {TRegField::Password, ui->edtSBMM->text()}};
                registration.netMode = 1;
                registration.kind = 0;
                return registration;
            },
            basesupport::LockInputsOnRegistration(this));
    });
}

QWidget* TframeBaseInfo_SBMM::FirstField() const
{
    return ui->edtNSRSBH;
}
