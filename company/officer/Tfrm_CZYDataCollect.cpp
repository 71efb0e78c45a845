#include "company/officer/Tfrm_CZYDataCollect.h"
#include "ui_Tfrm_CZYDataCollect.h"

#include "company/officer/CZYDataCollectChecks.h"
#include "company/officer/PhoneKeyFilter.h"
#include "company/officer/TCZYDataCollectView.h"

#include "platform/Gbk.h"
#include "shell/EdgeGuard.h"
#include "shell/HostAccess.h"
#include "shell/TraceLog.h"

#include "ui/controls/TPNGImageButton.h"
#include "ui/controls/TQmrtPanel.h"
#include "ui/controls/TYRNComboBox.h"
#include "ui/controls/TYRNEdit.h"
#include "ui/draw/ButtonFace.h"

#include <QEvent>
#include <QLabel>
#include <QPixmap>

namespace {
// The save button's face: the caption is part of the image, as on the other image buttons.
QPixmap saveButtonFace(const QSize& size, const QColor& fill)
{
    // No border: a transparent one leaves the fill as it is.
    return RoundedButtonFace(size, fill, Qt::transparent, QStringLiteral("保存"), Qt::white);
}

} // namespace

Tfrm_CZYDataCollect::Tfrm_CZYDataCollect(QWidget* AOwner)
    : Tfrm_KPRXCustomDlg(AOwner)
    , ui(std::make_unique<Ui::Tfrm_CZYDataCollect>())
{
    ui->setupUi(pnlDlgClient());
    setWindowTitle(QStringLiteral("frm_CZYDataCollect"));
    // No title bar and no bottom bar: nothing closes the dialog but a successful save.
    pnlBody()->setBorderWidth(0);
    pnl_Titile()->setFixedHeight(0);
    pnl_Titile()->hide();
    pnl_bottom()->setFixedHeight(0);
    pnl_bottom()->hide();
    resize(631, 399);
    // Every show centres on the screen itself; the base would centre on the host main window once.
    setPosition(vcl::poDesigned);

    const QSize buttonSize = ui->btnSave->size();
    ui->btnSave->setPngImg(saveButtonFace(buttonSize, QColor(0x1E, 0x7C, 0xE0)));
    ui->btnSave->setPngOver(saveButtonFace(buttonSize, QColor(0x3D, 0x93, 0xEF)));
    ui->btnSave->setPngDown(saveButtonFace(buttonSize, QColor(0x15, 0x63, 0xB8)));

    // uic reads a "Style" property as QWidget::setStyle.
    ui->cbb_GW->setComboStyle(TYRNComboBox::csDropDownList);
    ui->edt_SJ->installEventFilter(this);
    ui->edt_GDDH->installEventFilter(this);
    connect(ui->btnSave, &QAbstractButton::clicked, this, &Tfrm_CZYDataCollect::btnSaveClick);

    m_view = std::make_shared<TCZYDataCollectView>(this);
    FormCreate();
}

Tfrm_CZYDataCollect::~Tfrm_CZYDataCollect() = default;

std::shared_ptr<ICZYDataCollectView> Tfrm_CZYDataCollect::ViewIntf() const
{
    return m_view;
}

void Tfrm_CZYDataCollect::FormCreate()
{
    // An empty list only means the position check refuses the save.
    GuardEdge("Tfrm_CZYDataCollect.FormCreate", [&] {
        const auto czy = GetCZYManager();
        if (!czy)
            return;
        ui->cbb_GW->addItems(PositionItems(czy->GetPositionList()));
        if (ui->cbb_GW->count() > 0)
            ui->cbb_GW->setCurrentIndex(0);
    });
}

bool Tfrm_CZYDataCollect::Collect()
{
    TTraceScope trace("Tfrm_CZYDataCollect.Collect");
    return GuardEdge("Tfrm_CZYDataCollect.Collect", [&] {
        const auto czy = GetCZYManager();
        if (!czy || !czy->GetOfficerName().isEmpty())
            return false;
        CentreOnScreen();
        ShowModal();
        return true;
    });
}

void Tfrm_CZYDataCollect::FormClose(vcl::TCloseAction& Action)
{
    Tfrm_KPRXCustomDlg::FormClose(Action);
    Action = vcl::caHide;
}

void Tfrm_CZYDataCollect::changeEvent(QEvent* event)
{
    Tfrm_KPRXCustomDlg::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        BringDialogToFront();
}

bool Tfrm_CZYDataCollect::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->edt_SJ)
        return FilterPhoneKey(ui->edt_SJ, event, false) || Tfrm_KPRXCustomDlg::eventFilter(watched, event);
    if (watched == ui->edt_GDDH)
        return FilterPhoneKey(ui->edt_GDDH, event, true) || Tfrm_KPRXCustomDlg::eventFilter(watched, event);
    return Tfrm_KPRXCustomDlg::eventFilter(watched, event);
}

void Tfrm_CZYDataCollect::btnSaveClick()
{
    TTraceScope trace("TFrmAddNewCompany.Step3To4");
    GuardEdge("TFrmAddNewCompany.Step3To4", [&] {
        const auto czy = GetCZYManager();
        if (!czy)
            return; // the getter has logged it
        const TOfficerInput input{gbk::trim(ui->edt_XM->text()), gbk::trim(ui->edt_SJ->text()),
                                  gbk::trim(ui->edt_GDDH->text()), gbk::trim(ui->cbb_GW->currentText()),
                                  gbk::trim(ui->edt_LXDZ->text())};
        // kept: the pending record is filled before the checks, so a refusal leaves it there.
        czy->SetName(input.name);
        czy->SetMobile(input.mobile);
        czy->SetPhone(input.phone);
        czy->SetPosition(input.position);
        czy->SetAddress(input.address);
        czy->SetEditState(1);

        const auto failure = CheckOfficerInput(input, [](const QString& mobile) {
            const auto common = GetCommonFunctions();
            return common && common->IsValidMobile(mobile);
        });
        if (failure) {
            ShowCheckFailure(*failure);
            return;
        }

        QString field;
        if (czy->Validate(field) != 0) {
            if (const char* control = ControlForFieldCode(field))
                FocusControl(control);
            ShowHostMessage(LastErrorText(*czy));
            return;
        }
        if (czy->Save() == -1) {
            ShowHostMessage(LastErrorText(*czy));
            return;
        }
        setModalResult(vcl::mrOk);
    });
}
