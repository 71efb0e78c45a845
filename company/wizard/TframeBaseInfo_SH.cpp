#include "company/wizard/TframeBaseInfo_SH.h"
#include "ui_TframeBaseInfo_SH.h"

#include "company/wizard/BaseInfoFrameSupport.h"

#include "platform/Gbk.h"
#include "shell/HostAccess.h"
#include "shell/ServiceLink.h"
#include "shell/intf/HostIntf.h"

#include "ui/controls/TQmrtPanel.h"
#include "ui/controls/TYRNEdit.h"
#include "ui/controls/TYRNRadioButton.h"
#include "ui/draw/VclColor.h"

#include <QLabel>

namespace {

constexpr int FirstPanelTop = 23;

} // namespace

TframeBaseInfo_SH::TframeBaseInfo_SH(QWidget* Owner)
    : TFrameRegBase(Owner)
    , ui(std::make_unique<Ui::TframeBaseInfo_SH>())
{
    ui->setupUi(this);
    basesupport::DecorateFrame(this, ui->imgLogo, 0);
    basesupport::SetModeArrow(ui->imgActive);
    connect(ui->rbNet, &QAbstractButton::clicked, this, &TframeBaseInfo_SH::rbNetClick);
    connect(ui->rbSBMM, &QAbstractButton::clicked, this, &TframeBaseInfo_SH::rbSBMMClick);
    connect(ui->rbMedia, &QAbstractButton::clicked, this, &TframeBaseInfo_SH::rbMediaClick);
    connect(ui->edtDZBSZHH, &QLineEdit::textChanged, this, &TframeBaseInfo_SH::edtDZBSZHHChange);
    // The layout shows the certificate mode.
    ApplyMode(TShRegisterMode::Certificate);
}

TframeBaseInfo_SH::~TframeBaseInfo_SH() = default;

void TframeBaseInfo_SH::InitFrameUI()
{
    TFrameRegBase::InitFrameUI();
    const auto sysConfig = GetSysConfig();
    switch (sysConfig ? sysConfig->GetDeclareMode() : 0) {
    case 0:
        ui->rbNet->setChecked(true);
        break;
    case 1:
        ui->rbNet->setChecked(true);
        ui->pnlMedia->hide();
        ApplyMode(m_mode);
        break;
    case 2:
        rbMediaClick();
        ui->pnlNet->hide();
        ApplyMode(m_mode);
        break;
    default:
        break;
    }
}

void TframeBaseInfo_SH::rbNetClick()
{
    ApplyMode(TShRegisterMode::Certificate);
}

void TframeBaseInfo_SH::rbSBMMClick()
{
    ApplyMode(TShRegisterMode::DeclarePassword);
}

void TframeBaseInfo_SH::rbMediaClick()
{
    ApplyMode(TShRegisterMode::Media);
}

void TframeBaseInfo_SH::ApplyMode(TShRegisterMode mode)
{
    const bool modeChanged = mode != m_mode;
    m_mode = mode;
    const bool certificate = mode == TShRegisterMode::Certificate;
    const bool sbmm = mode == TShRegisterMode::DeclarePassword;
    const bool media = mode == TShRegisterMode::Media;
    ui->rbNet->setChecked(certificate);
    ui->rbSBMM->setChecked(sbmm);
    ui->rbMedia->setChecked(media);
    basesupport::ColourModePanel(ui->pnlNet, certificate);
    basesupport::ColourModePanel(ui->pnlSBMM, sbmm);
    basesupport::ColourModePanel(ui->pnlMedia, media);
    // A private-key password never outlives its mode.
    if (modeChanged)
        ui->edtPrivateKey->clear();

    // The panels from the top, the selected one with the arrow and the details right below it.
    QList<QWidget*> order{ui->pnlNet, ui->pnlSBMM, ui->pnlMedia};
    const int selected = certificate ? 0 : (sbmm ? 1 : 2);
    order.insert(selected + 1, ui->imgActive);
    order.insert(selected + 2, ui->pnlDetail);
    // Each right below the one before it; a mode the system does not offer keeps its room.
    int top = FirstPanelTop;
    QWidget* previous = nullptr;
    for (QWidget* w : order) {
        if (previous) {
            const bool flush = w == ui->imgActive || w == ui->pnlDetail;
            top = previous->y() + previous->height() + (flush ? 0 : 1);
        }
        w->move(w->x(), top);
        previous = w;
    }

    basesupport::ShowRow({ui->lblDZBSZHH, ui->lblLineDZBSZHH, ui->edtDZBSZHH, ui->lblHint}, certificate);
    if (certificate)
        basesupport::PlaceRow(ui->lblLineDZBSZHH, ui->lblDZBSZHH, ui->edtDZBSZHH, 5, 8, false);
    basesupport::ShowRow({ui->lblQRNSRSBH, ui->lblLineQRNSRSBH, ui->edtQRNSRSBH}, !certificate);
    basesupport::ShowRow({ui->lblPrivateKey, ui->lblLinePrivateKey, ui->edtPrivateKey, ui->lblPrivateKeyHint},
                         certificate);
    basesupport::ShowRow({ui->lblKJYWRMC, ui->lblLineKJYWRMC, ui->edtKJYWRMC}, media);

    TYRNEdit* id = ui->edtKJYWRBM;
    if (certificate) {
        basesupport::PlaceRow(ui->lblLineKJYWRBM, ui->lblKJYWRBM, id, 65, 67, false);
        basesupport::PlaceRow(ui->lblLinePrivateKey, ui->lblPrivateKey, ui->edtPrivateKey, 95, 98, true);
        ui->lblPrivateKeyHint->move(ui->lblPrivateKeyHint->x(), 95);
        id->setReadOnly(true);
        id->setEnabled(!id->text().isEmpty());
        id->setColor(vcl::toQColor(15658734));
        id->setFontColor(vcl::toQColor(8947848));
    } else {
        basesupport::PlaceRow(ui->lblLineKJYWRBM, ui->lblKJYWRBM, id, sbmm ? 33 : 5, sbmm ? 36 : 8, false);
        basesupport::PlaceRow(ui->lblLineQRNSRSBH, ui->lblQRNSRSBH, ui->edtQRNSRSBH, sbmm ? 65 : 37, sbmm ? 67 : 39,
                              false);
        if (media)
            basesupport::PlaceRow(ui->lblLineKJYWRMC, ui->lblKJYWRMC, ui->edtKJYWRMC, 67, 70, true);
        id->setReadOnly(false);
        id->setEnabled(true);
        id->setColor(vcl::toQColor(vcl::clWindow));
        id->setFontColor(vcl::toQColor(vcl::clWindowText));
    }
}

void TframeBaseInfo_SH::edtDZBSZHHChange()
{
    const QString account = ui->edtDZBSZHH->text();
    TYRNEdit* id = ui->edtKJYWRBM;
    if (m_mode == TShRegisterMode::Certificate) {
        // Only the text: whether the box is enabled was settled when the mode was chosen.
        id->setText(AccountToTaxpayerId(account));
    } else if (m_mode == TShRegisterMode::Media) {
        if (account.isEmpty()) {
            id->setReadOnly(false);
        } else {
            id->setReadOnly(true);
            id->setText(AccountToTaxpayerId(account));
        }
    }
}

TShBaseInfo TframeBaseInfo_SH::Input() const
{
    // A certificate account's id is its part before the "-", whole: the id edit only shows it, and
    // its length limit, meant for typing, would cut a longer one into an id that passes.
    const QString account = ui->edtDZBSZHH->text();
    return TShBaseInfo{m_mode,
                       account,
                       m_mode == TShRegisterMode::Certificate ? AccountToTaxpayerId(account) : ui->edtKJYWRBM->text(),
                       ui->edtQRNSRSBH->text(),
                       ui->edtPrivateKey->text(),
                       ui->edtKJYWRMC->text()};
}

bool TframeBaseInfo_SH::ValidateInput()
{
    const TShBaseInfo input = Input();
    if (const auto failure = CheckShBaseInfo(input, basesupport::HostTaxpayerIdCheck())) {
        ShowCheckFailure(*failure);
        return false;
    }
    if (input.mode != TShRegisterMode::Certificate)
        return true;
    const QString refusal =
        basesupport::ShCertificateRefusal(gbk::trim(input.id), gbk::trim(input.account), input.privateKey);
    if (!refusal.isEmpty())
        ShowHostMessage(refusal);
    // The private-key password does not stay in the field once it has been tried.
    ui->edtPrivateKey->clear();
    return refusal.isEmpty();
}

bool TframeBaseInfo_SH::SaveInfo()
{
    return basesupport::GuardSave("TframeBaseInfo_SH.SaveInfo", m_entry, [&] {
        const TShRegisterMode mode = m_mode;
        TNewCompanyEntry::THooks hooks;
        hooks.afterNotice = [](const std::shared_ptr<IKjywrInfo>& company) {
            const auto factory = GetServiceFactory();
            const auto vars = factory ? factory->GetGlobalVars() : nullptr;
            if (vars && vars->IndexOf(QStringLiteral("System_Logined")) == -1) {
                QString nsrsbh = company->GetNsrsbh();
                vars->AddValue(QStringLiteral("System_Logined"), nsrsbh, 0);
            }
        };
        // Once the company is current, so that its key is the one the crypt type is kept under.
        hooks.afterEntered = [mode](const std::shared_ptr<IKjywrInfo>& company) {
            const QString code = basesupport::ShCryptType(mode);
            const auto environment = GetAppEnvironment();
            if (const auto platform = GetPlatformManager(); platform && environment)
                platform->SetCryptType(environment->GetCurrentCompanyKey(), code);
            if (environment)
                environment->WriteCompanySetting(company->GetNsrsbh(), QStringLiteral("cryptType"), code);
            if (mode == TShRegisterMode::Certificate) {
                if (const auto certificates = GetSHCAManager())
                    certificates->Reset();
            }
        };
        return m_entry.Save(
            NewCompanyReceiver(),
            [&]() -> std::optional<TRegistration> {
                const TShBaseInfo input = Input();
                if (!ValidateInput())
                    return std::nullopt;
                // Only the selected mode's fields go in, hidden edits stay out.
                TRegistration registration;
                registration.values.append({TRegField::Nsrsbh, input.id});
                if (input.mode == TShRegisterMode::Media)
                    registration.values.append({TRegField::Name, input.name});
                if (input.mode == TShRegisterMode::Certificate) {
                    registration.values.append({TRegField::Password, input.privateKey});
                    registration.values.append({TRegField::Account, input.account});
                }
                registration.netMode = input.mode == TShRegisterMode::Media ? 0 : 1;
                registration.kind = 0;
                return registration;
            },
            basesupport::LockInputsOnRegistration(this, hooks));
    });
}

QWidget* TframeBaseInfo_SH::FirstField() const
{
    // The account gives the id in certificate mode; the other modes start with the id.
    return m_mode == TShRegisterMode::Certificate ? static_cast<QWidget*>(ui->edtDZBSZHH)
                                                  : static_cast<QWidget*>(ui->edtKJYWRBM);
}
