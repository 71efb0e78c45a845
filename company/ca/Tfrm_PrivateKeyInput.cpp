#include "company/ca/Tfrm_PrivateKeyInput.h"
#include "ui_Tfrm_PrivateKeyInput.h"

#include "platform/Gbk.h"
#include "shell/EdgeGuard.h"
#include "shell/Exception.h"
#include "shell/HostAccess.h"
#include "shell/TraceLog.h"
#include "shell/intf/HostIntf.h"

#include "ui/controls/TPasteGuard.h"
#include "ui/controls/TQmrtPanel.h"
#include "ui/controls/TQmrtScrollPanel.h"
#include "ui/controls/TYRNCheckBox.h"
#include "ui/controls/TYRNEdit.h"
#include "ui/controls/TYRNSpeedButton.h"
#include "ui/hints/TBalloonPopup.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

namespace {

const QString helpText = QStringLiteral("若密码遗忘，请至上海CA中心办理找回密码业务。");

// The help image: a blue disc with a white question mark.
QPixmap helpImage(int size)
{
    QPixmap image(size, size);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x42, 0x8B, 0xCA));
    p.drawEllipse(QRectF(2.5, 2.5, size - 5, size - 5));
    QFont font(QStringLiteral("微软雅黑"));
    font.setPixelSize(13);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, QStringLiteral("?"));
    return image;
}

void setPixelFont(QWidget* widget, int size)
{
    QFont font = widget->font();
    font.setFamily(QStringLiteral("微软雅黑"));
    font.setPixelSize(size);
    widget->setFont(font);
}

} // namespace

Tfrm_PrivateKeyInput::Tfrm_PrivateKeyInput(QWidget* AOwner)
    : Tfrm_KPRXCustomDlg(AOwner)
    , ui(std::make_unique<Ui::Tfrm_PrivateKeyInput>())
    , m_balloon(std::make_unique<TBalloonPopup>())
{
    ui->setupUi(pnlDlgClient());
    setWindowTitle(QStringLiteral("请输入CA密码"));
    lblSysTitle()->setText(QStringLiteral("请输入CA密码"));
    lblSysTitle()->adjustSize();
    resize(428, 191);

    for (TYRNSpeedButton* button : {ui->btnOk, ui->btnCancel}) {
        const QRect place = button->geometry();
        button->setParent(pnl_bottom());
        button->setGeometry(place);
        button->show();
        setPixelFont(button, 12);
    }
    ui->btnCancel->setButtonKind(TYRNSpeedButton::mbkCancel);

    ui->XPTamberImage1->setPixmap(helpImage(23));
    ui->XPTamberImage1->setAttribute(Qt::WA_Hover);
    ui->XPTamberImage1->installEventFilter(this);
    TPasteGuard::Install(ui->edtPrivateKey);

    connect(ui->btnOk, &TYRNSpeedButton::clicked, this, &Tfrm_PrivateKeyInput::btnOkClick);
    connect(ui->btnCancel, &TYRNSpeedButton::clicked, this, &Tfrm_PrivateKeyInput::btnCancelClick);
    connect(ui->ckShowPsd, &QAbstractButton::clicked, this, &Tfrm_PrivateKeyInput::ckShowPsdClick);
}

Tfrm_PrivateKeyInput::~Tfrm_PrivateKeyInput()
{
    GuardEdge("Tfrm_PrivateKeyInput.FormDestroy", [&] { m_balloon->CloseBalloon(); });
}

void Tfrm_PrivateKeyInput::PrepareAsPrompt(const QString& Account, bool ShowRemember, bool LoadSaved)
{
    m_isView = false;
    m_viewCompany.reset();
    ui->edtKJYWRBM->setText(Account);
    ui->ckPSD->setVisible(ShowRemember);
    m_loadSaved = LoadSaved;
}

QString Tfrm_PrivateKeyInput::PasswordText() const
{
    return ui->edtPrivateKey->text();
}

void Tfrm_PrivateKeyInput::FormShow()
{
    Tfrm_KPRXCustomDlg::FormShow();
    GuardEdge("Tfrm_PrivateKeyInput.FormShow", [&] {
        if (!m_isView) {
            QString saved;
            if (m_loadSaved) {
                if (const auto certificates = GetSHCAManager())
                    saved = certificates->GetSavedPassword();
            }
            ui->edtPrivateKey->setText(saved);
        }
        // isHidden: the box's own choice, whether or not the form is on screen yet.
        ui->ckShowPsd->move(ui->ckPSD->isHidden() ? 67 : 156, ui->ckShowPsd->y());
    });
    ui->edtPrivateKey->setFocus(Qt::OtherFocusReason);
}

void Tfrm_PrivateKeyInput::FormClose(vcl::TCloseAction& Action)
{
    Tfrm_KPRXCustomDlg::FormClose(Action);
    Action = vcl::caHide;
    m_balloon->CloseBalloon();
}

bool Tfrm_PrivateKeyInput::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->XPTamberImage1) {
        if (event->type() == QEvent::Enter)
            XPTamberImage1MouseEnter();
        else if (event->type() == QEvent::Leave)
            XPTamberImage1MouseLeave();
    }
    return Tfrm_KPRXCustomDlg::eventFilter(watched, event);
}

void Tfrm_PrivateKeyInput::XPTamberImage1MouseEnter()
{
    GuardEdge("Tfrm_PrivateKeyInput.XPTamberImage1MouseEnter", [&] {
        const QPoint at = ui->XPTamberImage1->parentWidget()->mapToGlobal(ui->XPTamberImage1->pos());
        m_balloon->PopupText(helpText, at.x() + 11, at.y() + 62);
    });
}

void Tfrm_PrivateKeyInput::XPTamberImage1MouseLeave()
{
    GuardEdge("Tfrm_PrivateKeyInput.XPTamberImage1MouseLeave", [&] { m_balloon->CloseBalloon(); });
}

void Tfrm_PrivateKeyInput::ckShowPsdClick()
{
    ui->edtPrivateKey->setEchoMode(ui->ckShowPsd->isChecked() ? QLineEdit::Normal : QLineEdit::Password);
}

void Tfrm_PrivateKeyInput::btnOkClick()
{
    GuardEdge("Tfrm_PrivateKeyInput.btnOkClick", [&] {
        if (gbk::trim(ui->edtPrivateKey->text()).isEmpty()) {
            ShowHostMessage(QStringLiteral("请输入CA密码。"));
            ui->edtPrivateKey->setFocus(Qt::OtherFocusReason);
            return;
        }
        // Kept under the company the password is for: the host's view is asked before the company
        // is made current.
        const auto company = m_viewCompany ? m_viewCompany : GetCurrentCompany();
        if (const auto config = GetUserConfig(); config && company)
            config->WriteString(QStringLiteral("SysConfig"),
                                QStringLiteral("SHCARember") + QString::number(company->GetId()),
                                ui->ckPSD->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
        setModalResult(vcl::mrOk);
    });
}

void Tfrm_PrivateKeyInput::btnCancelClick()
{
    setModalResult(vcl::mrCancel);
}

qint32 Tfrm_PrivateKeyInput::ShowViewer(const std::shared_ptr<IKjywrInfo>& Company, QString& Password)
{
    TTraceScope trace("Tfrm_PrivateKeyInput.ShowViewer");
    if (!Company)
        return -1;
    try {
        m_isView = true;
        m_viewCompany = Company;
        if (!m_positioned) {
            CentreOnScreen();
            m_positioned = true;
        } else {
            CentreOnMainForm();
        }
        setPosition(vcl::poDesigned);
        ui->edtKJYWRBM->setText(Company->GetAccount());
        const auto certificates = GetSHCAManager();
        const bool remember = certificates && certificates->IsRememberPassword();
        ui->ckPSD->setChecked(remember);
        ui->edtPrivateKey->setText(remember ? Password : QString());
        const int result = ShowModal();
        m_viewCompany.reset();
        if (result != vcl::mrOk)
            return -1;
        Password = gbk::trim(ui->edtPrivateKey->text());
        return 0;
    } catch (const std::exception& e) {
        m_viewCompany.reset();
        LogError(QStringLiteral("[Tfrm_PrivateKeyInput.ShowViewer]") + ExceptionMessage(e));
    }
    return -1;
}

bool InputPrivateKeyPassword(QString& Password, const QString& Account, bool ShowRemember, bool LoadSaved,
                             const QString& Caption)
{
    // The prompt only hides when it closes: it is freed here, on every way out.
    std::unique_ptr<Tfrm_PrivateKeyInput> form(Tfrm_CustomDlgNew::Create<Tfrm_PrivateKeyInput>(nullptr));
    if (!Caption.isEmpty()) {
        form->setWindowTitle(Caption);
        form->lblSysTitle()->setText(Caption);
        form->lblSysTitle()->adjustSize();
    }
    form->PrepareAsPrompt(Account, ShowRemember, LoadSaved);
    form->CentreOnScreen();
    form->setPosition(vcl::poDesigned);
    if (form->ShowModal() != vcl::mrOk)
        return false;
    Password = form->PasswordText();
    return true;
}
