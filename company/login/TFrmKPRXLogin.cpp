#include "company/login/TFrmKPRXLogin.h"
#include "ui_TFrmKPRXLogin.h"

#include "company/login/LocalPasswordNotice.h"
#include "company/login/RememberedPassword.h"
#include "company/login/TFrmKPRXLoginLock.h"
#include "company/login/TFrmKPRXLoginReset.h"
#include "company/login/TFrmKPRXLoginView.h"
#include "company/reset/TResetLinkGuard.h"
#include "platform/Gbk.h"
#include "platform/TClock.h"
#include "shell/EdgeGuard.h"
#include "shell/Exception.h"
#include "shell/HostAccess.h"
#include "shell/ModuleDates.h"
#include "shell/TraceLog.h"
#include "shell/intf/TessalibIntf.h"

#include "ui/controls/TPNGImageButton.h"
#include "ui/controls/TPNGImageButtonEx.h"
#include "ui/controls/TPasteGuard.h"
#include "ui/controls/TQmrtPanel.h"
#include "ui/controls/TYRNCheckBox.h"
#include "ui/controls/TYRNEdit.h"
#include "ui/controls/TYRNSpeedButton.h"

#include <QFileInfo>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QTimer>

namespace {

QPixmap TopPicture(const QSize& size, const QString& caption, const QFont& font)
{
    QPixmap out(size);
    QPainter p(&out);
    QLinearGradient g(0, 0, size.width(), 0);
    g.setColorAt(0, QColor(0x1a, 0x6f, 0xd6));
    g.setColorAt(1, QColor(0x2d, 0x8c, 0xf0));
    p.fillRect(out.rect(), g);
    p.setPen(Qt::white);
    p.setFont(font);
    p.drawText(out.rect().adjusted(16, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, caption);
    return out;
}

// A padlock on a light band, until the host supplies its own picture.
QPixmap LoginPicture(const QSize& size)
{
    QPixmap out(size);
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0, QColor(0x2d, 0x8c, 0xf0));
    g.setColorAt(1, QColor(0xe8, 0xf2, 0xfd));
    p.fillRect(out.rect(), g);
    const QPointF c(size.width() / 2.0, size.height() / 2.0 + 8);
    p.setPen(QPen(Qt::white, 6));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(c.x() - 18, c.y() - 44, 36, 40), 0, 180 * 16);
    p.drawLine(QPointF(c.x() - 18, c.y() - 24), QPointF(c.x() - 18, c.y() - 14));
    p.drawLine(QPointF(c.x() + 18, c.y() - 24), QPointF(c.x() + 18, c.y() - 14));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(c.x() - 30, c.y() - 16, 60, 44), 6, 6);
    p.setBrush(QColor(0x1a, 0x6f, 0xd6));
    p.drawEllipse(QPointF(c.x(), c.y() + 2), 6, 6);
    p.drawRect(QRectF(c.x() - 2, c.y() + 2, 4, 14));
    return out;
}

QString ImageDirFile(const QString& name)
{
    QString dir = GetAppEnvironment()->GetImageDir();
    if (dir.isEmpty())
        return QString();
    if (!dir.endsWith(QLatin1Char('/')) && !dir.endsWith(QLatin1Char('\\')))
        dir += QLatin1Char('/');
    return dir + name;
}

} // namespace

TFrmKPRXLogin::TFrmKPRXLogin(QWidget* AOwner)
    : Tfrm_KPRXCustomDlg(AOwner)
    , ui(std::make_unique<Ui::TFrmKPRXLogin>())
    , tmrLogin(new QTimer(this))
    , m_lock(TPasswordLock::LoginLock())
{
    ui->setupUi(pnlDlgClient());
    setWindowTitle(QStringLiteral("代扣代缴登录"));
    // The form draws its own top picture and close button in place of the title bar.
    pnlBody()->setBorderWidth(0);
    pnl_Titile()->setFixedHeight(0);
    pnl_Titile()->hide();
    pnl_bottom()->setFixedHeight(0);
    pnl_bottom()->hide();
    resize(482, 359);

    tmrLogin->setObjectName(QStringLiteral("tmrLogin"));
    tmrLogin->setInterval(1000);
    // A coarse timer may fire early, and its ticks end the lock.
    tmrLogin->setTimerType(Qt::PreciseTimer);

    ui->btn_Close->setPngImg(sbtn_Close()->pngImg());
    ui->btn_Close->setPngOver(sbtn_Close()->pngOver());
    ui->btn_Min->setPngImg(sbtn_Max()->pngImg());
    ui->img1->setPixmap(TopPicture(ui->img1->size(), windowTitle(), ui->img1->font()));
    ui->Image1->setPixmap(LoginPicture(ui->Image1->size()));
    ui->btn_Close->raise();
    ui->btn_Min->raise();

    connect(ui->btn_Login, &TYRNSpeedButton::clicked, this, &TFrmKPRXLogin::btn_LoginClick);
    connect(ui->edt_PassWord, &QLineEdit::returnPressed, this, &TFrmKPRXLogin::edt_PassWordReturn);
    connect(tmrLogin, &QTimer::timeout, this, &TFrmKPRXLogin::tmrLoginTimer);
    connect(ui->btn_Close, &QAbstractButton::clicked, this, &TFrmKPRXLogin::btn_CloseClick);
    connect(ui->btn_Min, &QAbstractButton::clicked, this, &TFrmKPRXLogin::btn_MinClick);

    for (QWidget* w : {static_cast<QWidget*>(ui->img1), static_cast<QWidget*>(ui->Image1),
                       static_cast<QWidget*>(ui->lbl_ResetPassword), static_cast<QWidget*>(ui->lbl_NetConfig)})
        w->installEventFilter(this);
    TPasteGuard::Install(ui->edt_PassWord);
    m_resetLinkGuard = new TResetLinkGuard(ui->lbl_ResetPassword);

    m_view = std::make_shared<TFrmKPRXLoginView>(this);
}

TFrmKPRXLogin::~TFrmKPRXLogin() = default;

std::shared_ptr<ITFrmKPRXLoginView> TFrmKPRXLogin::View() const
{
    return m_view;
}

bool TFrmKPRXLogin::ShowLongin()
{
    TTraceScope trace("TFrmKPRXLogin.ShowLongin");
    return GuardEdge("TFrmKPRXLogin.ShowLongin", [this] { return ShowModal() == vcl::mrOk; });
}

void TFrmKPRXLogin::FormShow()
{
    Tfrm_KPRXCustomDlg::FormShow();
    CloseSplash();
    CentreOnScreen();
    // A second show during a lock must not take the countdown for the caption.
    if (!tmrLogin->isActive())
        m_loginCaption = ui->btn_Login->caption();

    try {
        const QString picture = ImageDirFile(QStringLiteral("login_2.png"));
        if (!picture.isEmpty() && QFileInfo::exists(picture)) {
            const QPixmap pixmap(picture);
            if (!pixmap.isNull())
                ui->Image1->setPixmap(pixmap);
        }
    } catch (const std::exception& e) {
        LogError(QStringLiteral("[TFrmKPRXLogin.FormShow]") + ExceptionMessage(e));
    }
    LoadRememberedPassword();
    ResumeStoredLock();
    m_resetLinkGuard->Refresh();
}

void TFrmKPRXLogin::LoadRememberedPassword()
{
    try {
        const auto czy = GetCZYManager();
        if (!czy)
            return;
        ui->chkJZMM->setChecked(czy->GetRememberPassword());
        QString plain = kprxlogin::RememberedPassword(*czy, ui->chkJZMM->isChecked());
        ui->edt_PassWord->setText(plain);
        plain.fill(QChar(u'\0'));
    } catch (const std::exception& e) {
        LogError(QStringLiteral("[TFrmKPRXLogin.FormShow]") + ExceptionMessage(e));
    }
    ui->edt_PassWord->setFocus();
    ui->edt_PassWord->end(false);
}

void TFrmKPRXLogin::ResumeStoredLock()
{
    m_lock.Load();
    if (m_lock.IsLocked())
        StartLock();
    else if (tmrLogin->isActive())
        EndLock();
}

void TFrmKPRXLogin::StartLock()
{
    ui->btn_Login->setEnabled(false);
    tmrLogin->start();
}

void TFrmKPRXLogin::EndLock()
{
    tmrLogin->stop();
    ui->btn_Login->setCaption(m_loginCaption);
    ui->btn_Login->setEnabled(true);
}

void TFrmKPRXLogin::btn_LoginClick()
{
    // The lock holds whatever the button shows.
    if (!ui->btn_Login->isEnabled() || tmrLogin->isActive() || m_lock.IsLocked())
        return;
    try {
        const auto czy = GetCZYManager();
        if (!czy)
            return;
        czy->SetRememberPassword(ui->chkJZMM->isChecked());
        if (czy->VerifyPassword(gbk::trim(ui->edt_PassWord->text())) == -1) {
            // Counted and stored before anything is shown.
            if (!m_lock.WrongTry()) {
                GetUIService()->ShowMessage(kprxlogin::WrongPasswordMessage(m_lock.TriesLeft()), 0);
            } else {
                GetUIService()->ShowMessage(kprxlogin::LockedMessage(), 0);
                StartLock();
            }
            return;
        }
        m_lock.RightTry();
        kprxlogin::LocalPasswordAccepted();
        if (czy->Save() == -1) {
            QString text;
            if (const auto error = czy->GetLastError())
                text = error->GetMessage();
            LogError(QStringLiteral("[TFrmKPRXLogin.btn_LoginClick]") + text);
        }
        Finish(vcl::mrOk);
    } catch (const std::exception& e) {
        LogError(QStringLiteral("[TFrmKPRXLogin.btn_LoginClick]") + ExceptionMessage(e));
    }
}

void TFrmKPRXLogin::edt_PassWordReturn()
{
    if (ui->btn_Login->isEnabled())
        btn_LoginClick();
}

void TFrmKPRXLogin::tmrLoginTimer()
{
    m_lock.Tick();
    if (m_lock.IsLocked())
        ui->btn_Login->setCaption(kprxlogin::LockCaption(m_lock.RemainingSeconds()));
    else
        EndLock();
}

void TFrmKPRXLogin::Finish(int Result)
{
    const bool modal = inModalRun();
    setModalResult(Result);
    if (!modal)
        close();
}

void TFrmKPRXLogin::btn_CloseClick()
{
    Finish(vcl::mrCancel);
}

void TFrmKPRXLogin::btn_MinClick()
{
    QMetaObject::invokeMethod(this, &QWidget::showMinimized, Qt::QueuedConnection);
}

void TFrmKPRXLogin::lbl_ResetPasswordClick()
{
    ShowPasswordReset(this);
    // The reset may have locked itself meanwhile.
    m_resetLinkGuard->Refresh();
}

void TFrmKPRXLogin::lbl_NetConfigClick()
{
    GuardEdge("TFrmKPRXLogin.lbl_NetConfigClick", [&] {
        if (const auto platform = GetPlatformManager())
            platform->ShowNetworkSettings();
    });
}

bool TFrmKPRXLogin::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched == ui->img1 || watched == ui->Image1)
        DragBy(event);
    else if ((watched == ui->lbl_ResetPassword || watched == ui->lbl_NetConfig) && type == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        auto* label = static_cast<QWidget*>(watched);
        if (mouse->button() == Qt::LeftButton && label->isEnabled()
            && label->rect().contains(mouse->position().toPoint())) {
            if (watched == ui->lbl_NetConfig)
                lbl_NetConfigClick();
            else
                lbl_ResetPasswordClick();
            return true;
        }
    }
    return Tfrm_KPRXCustomDlg::eventFilter(watched, event);
}

void TFrmKPRXLogin::changeEvent(QEvent* event)
{
    Tfrm_KPRXCustomDlg::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || !isActiveWindow())
        return;
    GuardEdge("TFrmKPRXLogin.FormActivate", [&] {
        if (const auto platform = GetPlatformManager())
            platform->FormActivated(Handle());
    });
}

bool ShowLoginDialog()
{
    TTraceScope trace("ShowLoginDialog");
    try {
        const auto czy = GetCZYManager();
        // Without the officer manager nobody can tell the password: no way in.
        if (!czy)
            return false;
        if (!czy->IsLoginPasswordEnabled())
            return true;
        TFrmKPRXLogin* form = Tfrm_CustomDlgNew::Create<TFrmKPRXLogin>(nullptr);
        form->setPosition(vcl::poDesktopCenter);
        return Tfrm_CustomDlgNew::ShowModalOnce(form) == vcl::mrOk;
    } catch (const std::exception& e) {
        LogError(QStringLiteral("[ShowLoginDialog]") + ExceptionMessage(e));
        return false;
    }
}
