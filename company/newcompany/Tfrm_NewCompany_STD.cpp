#include "company/newcompany/Tfrm_NewCompany_STD.h"
#include "ui_Tfrm_NewCompany_STD.h"

#include "company/core/TCompanyMgr.h"
#include "company/newcompany/NewCompanyForms.h"
#include "company/wizard/BaseInfoChecks.h"
#include "company/wizard/BaseInfoFrameSupport.h"
#include "company/wizard/CompanyRegistration.h"

#include "shell/HostAccess.h"
#include "shell/TraceLog.h"
#include "shell/intf/HostIntf.h"

#include "ui/controls/TPNGImageButtonEx.h"
#include "ui/controls/TQmrtPanel.h"
#include "ui/controls/TYRNEdit.h"
#include "ui/controls/TYRNRadioButton.h"

namespace {
// The room a collapsed option panel gives back.
constexpr int CollapsedShrink = 47;
} // namespace

Tfrm_NewCompany_STD::Tfrm_NewCompany_STD(QWidget* AOwner)
    : Tfrm_KPRXCustomDlg(AOwner)
    , ui(std::make_unique<Ui::Tfrm_NewCompany_STD>())
{
    ui->setupUi(pnlDlgClient());
    newcompanyforms::DressForm(this, QSize(508, 325), ui->btnSave, ui->btnCloseSBMS);
    basesupport::SetModeArrow(ui->img_XZ);
    for (QLabel* help : {ui->img_NSRSBH, ui->img_QRNSRSBH, ui->img_NSRMC})
        basesupport::SetHelpIcon(help);
    basesupport::RefusePaste(ui->edtQRNSRSBH);
    connect(ui->rbNet, &QAbstractButton::clicked, this, &Tfrm_NewCompany_STD::rbNetClick);
    connect(ui->rbMedia, &QAbstractButton::clicked, this, &Tfrm_NewCompany_STD::rbMediaClick);
    connect(ui->btnSave, &QAbstractButton::clicked, this, &Tfrm_NewCompany_STD::btnSaveClick);
    connect(ui->btnCloseSBMS, &QAbstractButton::clicked, this, &Tfrm_NewCompany_STD::btnCloseSBMSClick);
    // The layout has media mode selected.
    SelectNet(ui->rbNet->isChecked());
}

Tfrm_NewCompany_STD::~Tfrm_NewCompany_STD() = default;

void Tfrm_NewCompany_STD::FormShow()
{
    Tfrm_KPRXCustomDlg::FormShow();
    GuardEdge("Tfrm_NewCompany_STD.FormShow", [&] {
        const auto sysConfig = GetSysConfig();
        ApplyDeclareMode(sysConfig ? sysConfig->GetDeclareMode() : 0);
    });
    newcompanyforms::SetBalloonHints(true);
}

void Tfrm_NewCompany_STD::FormClose(vcl::TCloseAction& Action)
{
    Tfrm_KPRXCustomDlg::FormClose(Action);
    newcompanyforms::SetBalloonHints(false);
}

void Tfrm_NewCompany_STD::ApplyDeclareMode(int Mode)
{
    const auto collapse = [this](TQmrtPanel* panel, bool shrink) {
        if (!panel->isVisibleTo(this))
            return;
        panel->setFixedHeight(0);
        panel->hide();
        if (shrink)
            resize(width(), height() - CollapsedShrink);
    };
    switch (Mode) {
    case 0:
        SelectNet(true);
        break;
    case 1:
        collapse(ui->pnlMedia, true);
        SelectNet(true);
        break;
    case 2:
        // The form keeps its height: the media option and the details stay at their places
        // under the network option's room, and a shorter form would cut the name row off.
        collapse(ui->pnlNet, false);
        SelectNet(false);
        break;
    default:
        break;
    }
}

void Tfrm_NewCompany_STD::SelectNet(bool Net)
{
    ui->rbNet->setChecked(Net);
    ui->rbMedia->setChecked(!Net);
    for (QWidget* w :
         std::initializer_list<QWidget*>{ui->lblLineKJYWRMC, ui->lblKJYWRMC, ui->edtKJYWRMC, ui->img_NSRMC})
        w->setVisible(!Net);
    if (Net) {
        ui->img_XZ->move(ui->img_XZ->x(), 51);
        ui->pnlDetail->move(ui->pnlDetail->x(), 67);
        ui->pnlMedia->move(ui->pnlMedia->x(), 183);
    } else {
        ui->img_XZ->move(ui->img_XZ->x(), 100);
        ui->pnlDetail->move(ui->pnlDetail->x(), 116);
        ui->pnlMedia->move(ui->pnlMedia->x(), 55);
    }
    basesupport::ColourModePanel(ui->pnlNet, Net);
    basesupport::ColourModePanel(ui->pnlMedia, !Net);
}

void Tfrm_NewCompany_STD::rbNetClick()
{
    SelectNet(true);
}

void Tfrm_NewCompany_STD::rbMediaClick()
{
    SelectNet(false);
}

void Tfrm_NewCompany_STD::btnSaveClick()
{
    TTraceScope trace("Tfrm_NewCompany_STD.btnSaveClick");
    const newcompanyforms::TSaveBusy busy({ui->btnSave});
    newcompanyforms::GuardSave("Tfrm_NewCompany_STD.btnSaveClick", [&] { return Save(); });
}

bool Tfrm_NewCompany_STD::Save()
{
    const bool net = ui->rbNet->isChecked();
    const TStdBaseInfo input{ui->edtNSRSBH->text(), ui->edtQRNSRSBH->text(), ui->edtKJYWRMC->text(), net};
    if (const auto failure = CheckStdBaseInfo(input, basesupport::HostTaxpayerIdCheck())) {
        ShowCheckFailure(*failure);
        return false;
    }
    TRegistration registration;
    registration.values.append({TRegField::Nsrsbh, input.id});
    // The name row is hidden in network mode: what it may hold is no datum of that mode.
    if (!net)
        registration.values.append({TRegField::Name, input.name});
    registration.netMode = net ? 1 : 0;
    registration.kind = 0;
    if (!RegisterNewCompany(registration))
        return false;
    ShowHostMessage(QStringLiteral("保存成功。"));
    setModalResult(vcl::mrOk);
    TCompanyMgr::ShowOperatorNotice();
    return true;
}

void Tfrm_NewCompany_STD::btnCloseSBMSClick()
{
    close();
}
