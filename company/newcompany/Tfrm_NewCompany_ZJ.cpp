#include "company/newcompany/Tfrm_NewCompany_ZJ.h"
#include "ui_Tfrm_NewCompany_ZJ.h"

#include "company/core/TCompanyMgr.h"
#include "company/newcompany/NewCompanyForms.h"
#include "company/wizard/BaseInfoChecks.h"
#include "company/wizard/BaseInfoFrameSupport.h"
#include "company/wizard/CompanyRegistration.h"

#include "platform/Gbk.h"
#include "shell/TraceLog.h"

#include "ui/controls/TPNGImageButtonEx.h"
#include "ui/controls/TQmrtPanel.h"
#include "ui/controls/TYRNEdit.h"

Tfrm_NewCompany_ZJ::Tfrm_NewCompany_ZJ(QWidget* AOwner)
    : Tfrm_KPRXCustomDlg(AOwner)
    , ui(std::make_unique<Ui::Tfrm_NewCompany_ZJ>())
{
    ui->setupUi(pnlDlgClient());
    newcompanyforms::DressForm(this, QSize(508, 260), ui->btnSave, ui->btnCloseSBMS);
    basesupport::RefusePaste(ui->edtPassWord);
    connect(ui->btnSave, &QAbstractButton::clicked, this, &Tfrm_NewCompany_ZJ::btnSaveClick);
    connect(ui->btnCloseSBMS, &QAbstractButton::clicked, this, &Tfrm_NewCompany_ZJ::btnCloseSBMSClick);
}

Tfrm_NewCompany_ZJ::~Tfrm_NewCompany_ZJ() = default;

void Tfrm_NewCompany_ZJ::FormShow()
{
    Tfrm_KPRXCustomDlg::FormShow();
    newcompanyforms::SetBalloonHints(true);
}

void Tfrm_NewCompany_ZJ::FormClose(vcl::TCloseAction& Action)
{
    Tfrm_KPRXCustomDlg::FormClose(Action);
    newcompanyforms::SetBalloonHints(false);
}

void Tfrm_NewCompany_ZJ::btnSaveClick()
{
    if (NewCompany()) {
        setModalResult(vcl::mrOk);
        TCompanyMgr::ShowOperatorNotice();
        return;
    }
    // A refused check or registration: the user starts over with both fields.
    ui->edtName->clear();
    ui->edtPassWord->clear();
    ui->edtName->setFocus(Qt::OtherFocusReason);
}

bool Tfrm_NewCompany_ZJ::NewCompany()
{
    TTraceScope trace("Tfrm_NewCompany_ZJ.NewCompany");
    const newcompanyforms::TSaveBusy busy({pnlDlgClient(), ui->btnSave, ui->btnCloseSBMS});
    return newcompanyforms::GuardSave("Tfrm_NewCompany_ZJ.NewCompany", [&] {
        const TZjBaseInfo input{ui->edtName->text(), ui->edtPassWord->text()};
        if (const auto failure = CheckZjBaseInfo(input)) {
            ShowHostMessage(failure->message);
            return false;
        }
        TRegistration registration;
        registration.values = {{TRegField::Password, input.password}, {TRegField::Account, input.userName}};
        registration.netMode = 1;
        registration.kind = 2;
        const TRegistrationOutcome outcome = RegisterNewCompany(registration);
        if (!outcome)
            return false;
        newcompanyforms::RememberNetTaxUserName(outcome.company, gbk::trim(input.userName));
        ShowHostMessage(QStringLiteral("保存成功。"));
        return true;
    });
}

void Tfrm_NewCompany_ZJ::btnCloseSBMSClick()
{
    close();
}
