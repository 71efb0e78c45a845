#include "company/newcompany/Tfrm_NewCompany_SBMM.h"
#include "ui_Tfrm_NewCompany_SBMM.h"

#include "company/core/TCompanyMgr.h"
#include "company/newcompany/NewCompanyForms.h"
#include "company/wizard/BaseInfoChecks.h"
#include "company/wizard/BaseInfoFrameSupport.h"
#include "company/wizard/CompanyRegistration.h"

#include "shell/TraceLog.h"
#include "shell/intf/HostIntf.h"

#include "ui/controls/TPNGImageButtonEx.h"
#include "ui/controls/TQmrtPanel.h"
#include "ui/controls/TYRNEdit.h"

Tfrm_NewCompany_SBMM::Tfrm_NewCompany_SBMM(QWidget* AOwner)
    : Tfrm_KPRXCustomDlg(AOwner)
    , ui(std::make_unique<Ui::Tfrm_NewCompany_SBMM>())
{
    ui->setupUi(pnlDlgClient());
    newcompanyforms::DressForm(this, QSize(508, 260), ui->btnSave, ui->btnCloseSBMS);
    basesupport::SetHelpIcon(ui->img_NSRSBH);
    basesupport::RefusePaste(ui->edtSBMM);
    connect(ui->btnSave, &QAbstractButton::clicked, this, &Tfrm_NewCompany_SBMM::btnSaveClick);
    connect(ui->btnCloseSBMS, &QAbstractButton::clicked, this, &Tfrm_NewCompany_SBMM::btnCloseSBMSClick);
}

Tfrm_NewCompany_SBMM::~Tfrm_NewCompany_SBMM() = default;

void Tfrm_NewCompany_SBMM::FormShow()
{
    Tfrm_KPRXCustomDlg::FormShow();
    newcompanyforms::SetBalloonHints(true);
}

void Tfrm_NewCompany_SBMM::FormClose(vcl::TCloseAction& Action)
{
    Tfrm_KPRXCustomDlg::FormClose(Action);
    newcompanyforms::SetBalloonHints(false);
}

void Tfrm_NewCompany_SBMM::btnSaveClick()
{
    const TSbmmBaseInfo input{ui->edtNSRSBH->text(), ui->edtSBMM->text()};
    if (const auto failure = CheckSbmmBaseInfo(input, basesupport::HostTaxpayerIdCheck())) {
        // The fields keep their text for the user to correct.
        ShowCheckFailure(*failure);
        return;
    }
    if (NewCompany()) {
        setModalResult(vcl::mrOk);
        TCompanyMgr::ShowOperatorNotice();
        return;
    }
    ui->edtNSRSBH->clear();
    ui->edtSBMM->clear();
    ui->edtNSRSBH->setFocus(Qt::OtherFocusReason);
}

bool Tfrm_NewCompany_SBMM::NewCompany()
{
    TTraceScope trace("Tfrm_NewCompany_SBMM.NewCompany");
    const newcompanyforms::TSaveBusy busy({pnlDlgClient(), ui->btnSave, ui->btnCloseSBMS});
    return newcompanyforms::GuardSave("Tfrm_NewCompany_SBMM.NewCompany", [&] {
        TRegistration registration;
        registration.values = {{TRegField::Nsrsbh, ui->edtNSRSBH->text()}, {TRegField::Password, ui->edtSBMM->text()}};
        registration.netMode = 1;
        registration.kind = 0;
        const TRegistrationOutcome outcome = RegisterNewCompany(registration);
        if (!outcome)
            return false;
        newcompanyforms::RememberNetTaxUserName(outcome.company, outcome.record->GetUserName());
        ShowHostMessage(QStringLiteral("保存成功。"));
        return true;
    });
}

void Tfrm_NewCompany_SBMM::btnCloseSBMSClick()
{
    close();
}
