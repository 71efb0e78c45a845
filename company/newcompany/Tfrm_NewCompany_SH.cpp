#include "company/newcompany/Tfrm_NewCompany_SH.h"
#include "ui_Tfrm_NewCompany_SH.h"

#include "company/core/TCompanyMgr.h"
#include "company/newcompany/NewCompanyForms.h"
#include "company/wizard/BaseInfoFrameSupport.h"
#include "company/wizard/CompanyRegistration.h"

#include "platform/Gbk.h"
#include "shell/Exception.h"
#include "shell/HostAccess.h"
#include "shell/TraceLog.h"
#include "shell/intf/HostIntf.h"

#include "ui/controls/TPNGImageButtonEx.h"
#include "ui/controls/TQmrtPanel.h"
#include "ui/controls/TYRNEdit.h"
#include "ui/controls/TYRNRadioButton.h"
#include "ui/draw/VclColor.h"

#include <QLabel>

namespace {

constexpr int FirstPanelTop = 16;
constexpr int OptionGap = 12;

void setTextColours(TYRNEdit* edit, vcl::TColor text, vcl::TColor background)
{
    edit->setColor(vcl::toQColor(background));
    edit->setFontColor(vcl::toQColor(text));
}

} // namespace

Tfrm_NewCompany_SH::Tfrm_NewCompany_SH(QWidget* AOwner)
    : Tfrm_KPRXCustomDlg(AOwner)
    , ui(std::make_unique<Ui::Tfrm_NewCompany_SH>())
{
    ui->setupUi(pnlDlgClient());
    newcompanyforms::DressForm(this, QSize(521, 419), ui->btnSave, ui->btnCloseSBMS);
    basesupport::SetModeArrow(ui->imgActive);
    basesupport::RefusePaste(ui->edtQRNSRSBH);
    connect(ui->rbNet, &QAbstractButton::clicked, this, &Tfrm_NewCompany_SH::rbNetClick);
    connect(ui->rbSBMM, &QAbstractButton::clicked, this, &Tfrm_NewCompany_SH::rbSBMMClick);
    connect(ui->rbMedia, &QAbstractButton::clicked, this, &Tfrm_NewCompany_SH::rbMediaClick);
    connect(ui->edtDZBSZHH, &QLineEdit::textChanged, this, &Tfrm_NewCompany_SH::edtDZBSZHHChange);
    connect(ui->btnSave, &QAbstractButton::clicked, this, &Tfrm_NewCompany_SH::btnSaveClick);
    connect(ui->btnCloseSBMS, &QAbstractButton::clicked, this, &Tfrm_NewCompany_SH::btnCloseSBMSClick);
    ApplyMode(TShRegisterMode::Certificate);
}

Tfrm_NewCompany_SH::~Tfrm_NewCompany_SH() = default;

void Tfrm_NewCompany_SH::FormShow()
{
    Tfrm_KPRXCustomDlg::FormShow();
    ApplyMode(TShRegisterMode::Certificate);
    newcompanyforms::SetBalloonHints(true);
}

void Tfrm_NewCompany_SH::FormClose(vcl::TCloseAction& Action)
{
    Tfrm_KPRXCustomDlg::FormClose(Action);
    newcompanyforms::SetBalloonHints(false);
}

void Tfrm_NewCompany_SH::rbNetClick()
{
    ApplyMode(TShRegisterMode::Certificate);
}

void Tfrm_NewCompany_SH::rbSBMMClick()
{
    ApplyMode(TShRegisterMode::DeclarePassword);
}

void Tfrm_NewCompany_SH::rbMediaClick()
{
    ApplyMode(TShRegisterMode::Media);
}

void Tfrm_NewCompany_SH::ApplyMode(TShRegisterMode Mode)
{
    m_mode = Mode;
    const bool certificate = Mode == TShRegisterMode::Certificate;
    const bool sbmm = Mode == TShRegisterMode::DeclarePassword;
    const bool media = Mode == TShRegisterMode::Media;
    ui->rbNet->setChecked(certificate);
    ui->rbSBMM->setChecked(sbmm);
    ui->rbMedia->setChecked(media);
    basesupport::ColourModePanel(ui->pnlNet, certificate);
    basesupport::ColourModePanel(ui->pnlSBMM, sbmm);
    basesupport::ColourModePanel(ui->pnlMedia, media);

    // The options from the top, the selected one with the arrow and the details right below it.
    QList<QWidget*> order{ui->pnlNet, ui->pnlSBMM, ui->pnlMedia};
    const int selected = certificate ? 0 : (sbmm ? 1 : 2);
    order.insert(selected + 1, ui->imgActive);
    order.insert(selected + 2, ui->pnlDetail);
    int top = FirstPanelTop;
    for (QWidget* w : order) {
        const bool flush = w == ui->imgActive || w == ui->pnlDetail;
        if (w != order.first())
            top += flush ? 0 : OptionGap;
        w->move(w->x(), top);
        top += w->height();
    }

    basesupport::ShowRow({ui->lblDZBSZHH, ui->lblLineDZBSZHH, ui->edtDZBSZHH, ui->lblHint}, certificate);
    basesupport::ShowRow({ui->lblQRNSRSBH, ui->lblLineQRNSRSBH, ui->edtQRNSRSBH}, !certificate);
    basesupport::ShowRow({ui->lblPrivateKey, ui->lblLinePrivateKey, ui->edtPrivateKey, ui->lblPrivateKeyHint},
                         certificate);
    basesupport::ShowRow({ui->lblKJYWRMC, ui->lblLineKJYWRMC, ui->edtKJYWRMC}, media);

    TYRNEdit* id = ui->edtNSRSBH;
    if (certificate) {
        basesupport::PlaceRow(ui->lblLineDZBSZHH, ui->lblDZBSZHH, ui->edtDZBSZHH, 5, 8, false);
        basesupport::PlaceRow(ui->lblLineNSRSBH, ui->lblNSRSBH, id, 65, 67, false);
        basesupport::PlaceRow(ui->lblLinePrivateKey, ui->lblPrivateKey, ui->edtPrivateKey, 95, 98, true);
        ui->lblPrivateKeyHint->move(ui->lblPrivateKeyHint->x(), 95);
        id->setReadOnly(true);
        id->setEnabled(!id->text().isEmpty());
        setTextColours(id, 8947848, 15658734);
    } else {
        basesupport::PlaceRow(ui->lblLineNSRSBH, ui->lblNSRSBH, id, sbmm ? 33 : 5, sbmm ? 36 : 8, false);
        basesupport::PlaceRow(ui->lblLineQRNSRSBH, ui->lblQRNSRSBH, ui->edtQRNSRSBH, sbmm ? 65 : 37, sbmm ? 67 : 39,
                              false);
        if (media)
            basesupport::PlaceRow(ui->lblLineKJYWRMC, ui->lblKJYWRMC, ui->edtKJYWRMC, 67, 70, true);
        id->setReadOnly(false);
        id->setEnabled(true);
        setTextColours(id, vcl::clWindowText, vcl::clWindow);
    }
}

void Tfrm_NewCompany_SH::edtDZBSZHHChange()
{
    if (m_mode == TShRegisterMode::Certificate)
        ui->edtNSRSBH->setText(AccountToTaxpayerId(ui->edtDZBSZHH->text()));
}

TShBaseInfo Tfrm_NewCompany_SH::Input() const
{
    return TShBaseInfo{m_mode,
                       ui->edtDZBSZHH->text(),
                       ui->edtNSRSBH->text(),
                       ui->edtQRNSRSBH->text(),
                       ui->edtPrivateKey->text(),
                       ui->edtKJYWRMC->text()};
}

bool Tfrm_NewCompany_SH::ValidateInput(const TShBaseInfo& Input)
{
    // The id edit takes no focus in certificate mode (it is disabled or read-only there).
    if (const auto failure = CheckShNewCompany(Input, basesupport::HostTaxpayerIdCheck())) {
        ShowCheckFailure(*failure);
        return false;
    }
    if (Input.mode != TShRegisterMode::Certificate)
        return true;
    const QString refusal =
        basesupport::ShCertificateRefusal(gbk::trim(Input.id), gbk::trim(Input.account), gbk::trim(Input.privateKey));
    if (!refusal.isEmpty())
        ShowHostMessage(refusal);
    // The private-key password does not stay in the field once it has been tried.
    ui->edtPrivateKey->clear();
    return refusal.isEmpty();
}

void Tfrm_NewCompany_SH::btnSaveClick()
{
    TTraceScope trace("Tfrm_NewCompany_SH.btnSaveClick");
    const newcompanyforms::TSaveBusy busy({ui->btnSave});
    newcompanyforms::GuardSave("Tfrm_NewCompany_SH.btnSaveClick", [&] { return Save(); });
}

bool Tfrm_NewCompany_SH::Save()
{
    const TShBaseInfo input = Input();
    if (!ValidateInput(input))
        return false;
    TRegistration registration;
    // Only the shown fields go in: the account in certificate mode, the name in media mode.
    if (input.mode == TShRegisterMode::Certificate)
        registration.values.append({TRegField::Account, input.account});
    registration.values.append({TRegField::Nsrsbh, input.id});
    if (input.mode == TShRegisterMode::Media)
        registration.values.append({TRegField::Name, input.name});
    registration.netMode = input.mode == TShRegisterMode::Media ? 0 : 1;
    registration.kind = 0;
    const TRegistrationOutcome outcome = RegisterNewCompany(registration);
    if (!outcome)
        return false;
    // The company is registered: a failure storing its crypt type is reported, the save stands.
    GuardEdge("Tfrm_NewCompany_SH.StoreCryptType", [&] {
        try {
            StoreCryptType(outcome.company, input.mode);
        } catch (...) {
            newcompanyforms::ShowRaised(std::current_exception());
            throw;
        }
    });
    ShowHostMessage(QStringLiteral("保存成功。"));
    setModalResult(vcl::mrOk);
    TCompanyMgr::ShowOperatorNotice();
    return true;
}

void Tfrm_NewCompany_SH::StoreCryptType(const std::shared_ptr<IKjywrInfo>& Company, TShRegisterMode Mode)
{
    const auto access = GetGlobalAccess();
    const auto current = access ? access->GetCurrentCompany() : nullptr;
    const auto saved = access ? access->NewKjywrInfo() : nullptr;
    if (!current || !saved)
        throw Exception(QStringLiteral("没有当前企业，无法保存新企业的加密方式。"));
    saved->Assign(current);
    // Puts the company current before back on every way out.
    struct TRestore
    {
        std::shared_ptr<IKjywrInfo> current;
        std::shared_ptr<IKjywrInfo> saved;
        ~TRestore()
        {
            GuardEdge("Tfrm_NewCompany_SH.StoreCryptType", [&] { current->Assign(saved); });
        }
    } restore{current, saved};
    current->Assign(Company);

    const QString code = basesupport::ShCryptType(Mode);
    const auto environment = GetAppEnvironment();
    const auto platform = GetPlatformManager();
    if (!environment || !platform)
        throw Exception(QStringLiteral("主程序的环境服务不可用，无法保存新企业的加密方式。"));
    platform->SetCryptType(environment->GetCurrentCompanyKey(), code);
    environment->WriteCompanySetting(current->GetNsrsbh(), QStringLiteral("cryptType"), code);
    if (Mode == TShRegisterMode::Certificate) {
        if (const auto certificates = GetSHCAManager())
            certificates->Reset();
    }
}

void Tfrm_NewCompany_SH::btnCloseSBMSClick()
{
    close();
}
