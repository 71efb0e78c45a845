#include "company/wizard/TFrameBaseInfo_STD.h"
#include "ui_TFrameBaseInfo_STD.h"

#include "company/wizard/BaseInfoChecks.h"
#include "company/wizard/BaseInfoFrameSupport.h"

#include "shell/HostAccess.h"
#include "shell/TraceLog.h"
#include "shell/intf/HostIntf.h"

#include "ui/controls/TQmrtPanel.h"
#include "ui/controls/TYRNEdit.h"
#include "ui/controls/TYRNRadioButton.h"

TFrameBaseInfo_STD::TFrameBaseInfo_STD(QWidget* Owner)
    : TFrameRegBase(Owner)
    , ui(std::make_unique<Ui::TFrameBaseInfo_STD>())
{
    ui->setupUi(this);
    basesupport::DecorateFrame(this, ui->imgLogo, 0);
    basesupport::SetModeArrow(ui->img_XZ);
    for (QLabel* help : {ui->img_NSRSBH, ui->img_QRNSRSBH, ui->img_NSRMC})
        basesupport::SetHelpIcon(help);
    basesupport::RefusePaste(ui->edtQRNSRSBH);
    connect(ui->rbNet, &QAbstractButton::clicked, this, &TFrameBaseInfo_STD::rbNetClick);
    connect(ui->rbMedia, &QAbstractButton::clicked, this, &TFrameBaseInfo_STD::rbMediaClick);
    ShowNameRow();
}

TFrameBaseInfo_STD::~TFrameBaseInfo_STD() = default;

void TFrameBaseInfo_STD::InitFrameUI()
{
    TFrameRegBase::InitFrameUI();
    const auto sysConfig = GetSysConfig();
    m_declareMode = sysConfig ? sysConfig->GetDeclareMode() : 0;
    switch (m_declareMode) {
    case 0:
        SelectNet(true);
        break;
    case 1:
        SelectNet(true);
        ui->pnlMedia->hide();
        break;
    case 2:
        SelectNet(false);
        ui->pnlNet->hide();
        break;
    default:
        break;
    }
}

void TFrameBaseInfo_STD::ShowNameRow()
{
    const bool media = ui->rbMedia->isChecked();
    for (QWidget* w :
         std::initializer_list<QWidget*>{ui->lblLineKJYWRMC, ui->lblKJYWRMC, ui->edtKJYWRMC, ui->img_NSRMC})
        w->setVisible(media);
}

void TFrameBaseInfo_STD::SelectNet(bool net)
{
    ui->rbNet->setChecked(net);
    ui->rbMedia->setChecked(!net);
    ShowNameRow();
    if (net) {
        ui->img_XZ->move(ui->img_XZ->x(), 70);
        ui->pnlDetail->move(ui->pnlDetail->x(), 86);
        ui->pnlMedia->move(ui->pnlMedia->x(), 202);
    } else if (m_declareMode == 0) {
        ui->img_XZ->move(ui->img_XZ->x(), 121);
        ui->pnlDetail->move(ui->pnlDetail->x(), 137);
        ui->pnlMedia->move(ui->pnlMedia->x(), 74);
    } else if (m_declareMode == 2) {
        ui->pnlMedia->move(ui->pnlMedia->x(), 23);
    }
    basesupport::ColourModePanel(ui->pnlNet, net);
    basesupport::ColourModePanel(ui->pnlMedia, !net);
}

void TFrameBaseInfo_STD::rbNetClick()
{
    SelectNet(true);
}

void TFrameBaseInfo_STD::rbMediaClick()
{
    SelectNet(false);
}

bool TFrameBaseInfo_STD::ValidateInput()
{
    const TStdBaseInfo input{ui->edtNSRSBH->text(), ui->edtQRNSRSBH->text(), ui->edtKJYWRMC->text(),
                             ui->rbNet->isChecked()};
    if (const auto failure = CheckStdBaseInfo(input, basesupport::HostTaxpayerIdCheck())) {
        ShowCheckFailure(*failure);
        return false;
    }
    return true;
}

bool TFrameBaseInfo_STD::SaveInfo()
{
    return basesupport::GuardSave("TFrameBaseInfo_STD.SaveInfo", m_entry, [&] {
        return m_entry.Save(
            NewCompanyReceiver(),
            [&]() -> std::optional<TRegistration> {
                if (!ValidateInput())
                    return std::nullopt;
                TRegistration registration;
                registration.values.append({TRegField::Nsrsbh, ui->edtNSRSBH->text()});
                // Only the selected mode's fields go in; the hidden name is no network datum.
                if (ui->rbMedia->isChecked())
                    registration.values.append({TRegField::Name, ui->edtKJYWRMC->text()});
                registration.netMode = ui->rbNet->isChecked() ? 1 : 0;
                registration.kind = 0;
                return registration;
            },
            basesupport::LockInputsOnRegistration(this));
    });
}

QWidget* TFrameBaseInfo_STD::FirstField() const
{
    return ui->edtNSRSBH;
}
