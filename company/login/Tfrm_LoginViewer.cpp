#include "company/login/Tfrm_LoginViewer.h"
#include "ui_Tfrm_LoginViewer.h"

#include "company/login/LocalPasswordNotice.h"
#include "company/login/RememberedPassword.h"
#include "company/login/TFrmKPRXLoginLock.h"
#include "company/login/TFrmKPRXLoginReset.h"
#include "company/login/TPasswordLock.h"
#include "company/login/TQRCodeLogin.h"
#include "company/login/Tfrm_DownloadApp.h"
#include "company/login/Tfrm_LoginTips.h"
#include "company/reset/TResetLinkGuard.h"
#include "platform/Gbk.h"
#include "platform/Messages.h"
#include "shell/EdgeGuard.h"
#include "shell/Exception.h"
#include "shell/HostAccess.h"
#include "shell/TraceLog.h"
#include "shell/intf/TessalibIntf.h"

#include "ui/controls/TPNGImageButtonEx.h"
#include "ui/controls/TPNGImageState.h"
#include "ui/controls/TPasteGuard.h"
#include "ui/controls/TQmrtPanel.h"
#include "ui/controls/TYRNCheckBox.h"
#include "ui/controls/TYRNEdit.h"
#include "ui/controls/TYRNSpeedButton.h"
#include "ui/draw/VclColor.h"

#include <QHideEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QThread>
#include <QTimer>

#include <cstring>

namespace {

const QString kAccountPrompt = QStringLiteral("身份证件号码/手机号码/用户名");
const QString kPasswordPrompt = QStringLiteral("密码");
const QString kLocalPrompt = QStringLiteral("请输入密码");
const QString kQRFailed = QStringLiteral("获取二维码失败，请点击刷新进行重试。");
const QString kAccountRefused = QStringLiteral("账号登录未通过，请核对账号和密码后重试。");
constexpr vcl::TColor kPromptColor = 13158601;
// Bytes of a received image shown in the log when it cannot be read.
constexpr int kLoggedImageBytes = 16;

void setPixelHeight(QWidget* w, int pixels)
{
    QFont f = w->font();
    f.setPixelSize(pixels);
    w->setFont(f);
}

// A field showing its prompt holds nothing; a prompt typed in counts as nothing too.
QString enteredText(const QLineEdit* edit, const QString& prompt)
{
    const QString text = gbk::trim(edit->text());
    return text.compare(prompt, Qt::CaseInsensitive) == 0 ? QString() : text;
}

void setPrompt(QLineEdit* edit, const QString& prompt)
{
    edit->setPlaceholderText(prompt);
    QPalette pal = edit->palette();
    pal.setColor(QPalette::PlaceholderText, vcl::toQColor(kPromptColor));
    edit->setPalette(pal);
}

void wipe(QLineEdit* edit)
{
    // Clearing alone leaves the text in the undo history.
    edit->clear();
    edit->setModified(false);
    edit->setText(QString());
}

const QColor kBlue(0x1a, 0x6f, 0xd6);
const QColor kLightBlue(0x2d, 0x8c, 0xf0);

QPixmap TitlePicture(const QSize& size)
{
    QPixmap out(size);
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, size.width(), size.height());
    g.setColorAt(0, kBlue);
    g.setColorAt(1, kLightBlue);
    p.fillRect(out.rect(), g);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 28));
    p.drawEllipse(QPointF(size.width() * 0.82, size.height() * 1.1), 120, 70);
    p.drawEllipse(QPointF(size.width() * 0.1, -10), 90, 50);
    QFont f(QStringLiteral("微软雅黑"));
    f.setPixelSize(20);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(24, 0, size.width() - 24, size.height()), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("扣缴客户端"));
    return out;
}

// The corner images: the upper-right triangle carries the glyph of the other way to log in.
QPixmap CornerPicture(const QSize& size, bool qrGlyph)
{
    QPixmap out(size);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath corner;
    corner.moveTo(0, 0);
    corner.lineTo(size.width(), 0);
    corner.lineTo(size.width(), size.height());
    corner.closeSubpath();
    p.fillPath(corner, QColor(0xe8, 0xf2, 0xfd));
    p.setPen(QPen(kBlue, 1.5));
    p.setBrush(Qt::NoBrush);
    const qreal w = size.width();
    if (qrGlyph) {
        // Three finder squares and a dot, in the triangle.
        for (const QPointF& at : {QPointF(w * 0.47, 2.5), QPointF(w * 0.75, 2.5), QPointF(w * 0.75, w * 0.30)})
            p.drawRect(QRectF(at, QSizeF(w * 0.19, w * 0.19)));
        p.fillRect(QRectF(w * 0.53, w * 0.33, w * 0.1, w * 0.1), kBlue);
    } else {
        // A screen on its stand.
        p.drawRoundedRect(QRectF(w * 0.48, 3, w * 0.46, w * 0.3), 1.5, 1.5);
        p.drawLine(QPointF(w * 0.71, 3 + w * 0.3), QPointF(w * 0.71, 3 + w * 0.38));
        p.drawLine(QPointF(w * 0.60, 3 + w * 0.38), QPointF(w * 0.82, 3 + w * 0.38));
    }
    return out;
}

QPixmap TipPicture(const QSize& size, const QString& text)
{
    QPixmap out(size);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF body(0.5, 0.5, size.width() - 7.5, size.height() - 1.0);
    QPainterPath bubble;
    bubble.addRoundedRect(body, 3, 3);
    QPainterPath arrow;
    arrow.moveTo(body.right(), body.center().y() - 4);
    arrow.lineTo(size.width() - 0.5, body.center().y());
    arrow.lineTo(body.right(), body.center().y() + 4);
    arrow.closeSubpath();
    bubble = bubble.united(arrow);
    p.fillPath(bubble, QColor(0xff, 0xf7, 0xe6));
    p.setPen(QColor(0xf5, 0xb3, 0x4a));
    p.drawPath(bubble);
    QFont f(QStringLiteral("微软雅黑"));
    f.setPixelSize(12);
    p.setFont(f);
    p.setPen(QColor(0x66, 0x66, 0x66));
    p.drawText(body, Qt::AlignCenter, text);
    return out;
}

QPixmap RefreshPicture(const QSize& size)
{
    QPixmap out(size);
    out.fill(QColor(0xf2, 0xf2, 0xf2));
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(size.width() / 2.0, size.height() / 2.0 - 14);
    p.setPen(QPen(kBlue, 4, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(QRectF(c.x() - 20, c.y() - 20, 40, 40), 60 * 16, 300 * 16);
    QPainterPath head;
    head.moveTo(c.x() + 10, c.y() - 26);
    head.lineTo(c.x() + 20, c.y() - 16);
    head.lineTo(c.x() + 6, c.y() - 12);
    head.closeSubpath();
    p.fillPath(head, kBlue);
    QFont f(QStringLiteral("微软雅黑"));
    f.setPixelSize(13);
    p.setFont(f);
    p.setPen(QColor(0x33, 0x33, 0x33));
    p.drawText(QRectF(0, c.y() + 28, size.width(), 40), Qt::AlignHCenter | Qt::AlignTop,
               QStringLiteral("二维码已失效\n点击刷新"));
    return out;
}

QPixmap QRTitlePicture(const QSize& size)
{
    QPixmap out(size);
    out.fill(Qt::transparent);
    QPainter p(&out);
    QFont f(QStringLiteral("微软雅黑"));
    f.setPixelSize(14);
    p.setFont(f);
    p.setPen(QColor(0x33, 0x33, 0x33));
    p.drawText(out.rect(), Qt::AlignCenter, QStringLiteral("请使用手机APP扫码登录"));
    return out;
}

// The size and the first bytes of an image, never the bytes as text.
QString DescribeBytes(const QByteArray& bytes)
{
    QString text = QString::number(bytes.size()) + QStringLiteral("字节");
    if (!bytes.isEmpty()) {
        text += QLatin1Char(' ') + QString::fromLatin1(bytes.left(kLoggedImageBytes).toHex());
        if (bytes.size() > kLoggedImageBytes)
            text += QStringLiteral("...");
    }
    return text;
}

// Restores a control's enabled state however the scope is left.
struct TEnableAfter
{
    QWidget* widget;
    ~TEnableAfter()
    {
        if (widget)
            widget->setEnabled(true);
    }
};

} // namespace

// The view handed to the host: it only points back, and answers false once the form is gone.
class Tfrm_LoginViewer::TView : public TInterfacedObject<ILoginViewer>
{
public:
    explicit TView(Tfrm_LoginViewer* Form)
        : m_form(Form)
    {
    }
    bool ShowLongin(const QString& Params) override
    {
        if (!m_form) {
            LogError(QStringLiteral("[Tfrm_LoginViewer.ShowLongin]登录窗体已释放"));
            return false;
        }
        return m_form->ShowLongin(Params);
    }

private:
    QPointer<Tfrm_LoginViewer> m_form;
};

Tfrm_LoginViewer::Tfrm_LoginViewer(QWidget* AOwner)
    : Tfrm_KPRXCustomDlg(AOwner)
    , ui(std::make_unique<Ui::Tfrm_LoginViewer>())
    , tmrLogin(new QTimer(this))
    , m_lock(TPasswordLock::LoginLock())
{
    ui->setupUi(pnlDlgClient());
    setWindowTitle(QStringLiteral("登录"));
    pnlBody()->setBorderWidth(0);
    pnl_Titile()->setFixedHeight(0);
    pnl_Titile()->hide();
    pnl_bottom()->setFixedHeight(0);
    pnl_bottom()->hide();
    resize(424, 409);
    pnlDlgClient()->setColor(Qt::white);

    tmrLogin->setObjectName(QStringLiteral("tmrLogin"));
    tmrLogin->setInterval(1000);
    // A coarse timer may fire early, and its ticks end the lock.
    tmrLogin->setTimerType(Qt::PreciseTimer);

    ui->pnlTitle->setBorderWidth(0);
    ui->pnlTitle->setBackgroundOptions(qmrt::poStretch);
    ui->pnlTitle->setBackgroundPicture(TitlePicture(ui->pnlTitle->size()));
    ui->pnlDes->setBorderWidth(0);
    ui->pnlDes->setColor(Qt::white);
    ui->btnClose->setPngImg(sbtn_Close()->pngImg());
    ui->btnClose->setPngOver(sbtn_Close()->pngOver());
    ui->imgLogin->setPngState1(CornerPicture(ui->imgLogin->size(), true));
    ui->imgLogin->setPngState2(CornerPicture(ui->imgLogin->size(), false));
    ui->imgLogin->setMouseTracking(true);
    ui->imgTip->setPngState1(TipPicture(ui->imgTip->size(), QStringLiteral("账号登录")));
    ui->imgTip->setPngState2(TipPicture(ui->imgTip->size(), QStringLiteral("扫码登录更便捷")));
    ui->imgQRCode->setPngState2(RefreshPicture(ui->imgQRCode->size()));
    ui->imgQRTtile->setPixmap(QRTitlePicture(ui->imgQRTtile->size()));

    setPixelHeight(ui->lbl_NetConfig, 16);
    setPixelHeight(ui->lblTitle, 19);
    for (QWidget* edit : {static_cast<QWidget*>(ui->edtAccount), static_cast<QWidget*>(ui->edtPassword),
                          static_cast<QWidget*>(ui->edtConventionPassword)})
        setPixelHeight(edit, 16);
    for (QLabel* link : {ui->lblConvention, ui->lblResetIdentityPassword, ui->lblRegiste, ui->lblDownloadApp,
                         ui->lblStatic, ui->lblRegister, ui->lbl_ResetConventionPassword, ui->lblIdentity}) {
        setPixelHeight(link, 12);
        link->installEventFilter(this);
    }
    ui->lbl_NetConfig->installEventFilter(this);
    ui->pnlTitle->installEventFilter(this);
    // The prompts are placeholders: a field never holds its prompt as text.
    setPrompt(ui->edtAccount, kAccountPrompt);
    setPrompt(ui->edtPassword, kPasswordPrompt);
    setPrompt(ui->edtConventionPassword, kLocalPrompt);
    TPasteGuard::Install(ui->edtPassword);
    TPasteGuard::Install(ui->edtConventionPassword);
    m_resetLinkGuard = new TResetLinkGuard(ui->lbl_ResetConventionPassword);

    connect(ui->btnStatic, &TYRNSpeedButton::clicked, this, &Tfrm_LoginViewer::btnStaticClick);
    connect(ui->btnConvention, &TYRNSpeedButton::clicked, this, &Tfrm_LoginViewer::btnConventionClick);
    connect(ui->edtPassword, &QLineEdit::returnPressed, this, &Tfrm_LoginViewer::btnStaticClick);
    connect(ui->edtConventionPassword, &QLineEdit::returnPressed, this, &Tfrm_LoginViewer::btnConventionClick);
    connect(tmrLogin, &QTimer::timeout, this, &Tfrm_LoginViewer::tmrLoginTimer);
    connect(ui->btnClose, &QAbstractButton::clicked, this, &Tfrm_LoginViewer::sbtn_CloseClick);
    connect(ui->imgLogin, &TPNGImageState::mouseUp, this, &Tfrm_LoginViewer::imgLoginClick);
    connect(ui->imgLogin, &TPNGImageState::mouseMove, this, &Tfrm_LoginViewer::imgLoginMouseMove);
    connect(ui->imgQRCode, &QAbstractButton::clicked, this, &Tfrm_LoginViewer::imgQRCodeClick);

    // The create handler's work: both parameters, and the query that reports to this window.
    GuardEdge("Tfrm_LoginViewer.FormCreate", [this] {
        if (const auto service = IdentityVerificationService()) {
            m_accountParam = service->GetAccountParam();
            m_qrParam = service->GetQRCodeParam();
        }
    });
    m_qrLogin = std::make_shared<TQRCodeLogin>(Handle());
    m_view = std::make_shared<TView>(this);
    ui->pgCtl_login->setCurrentWidget(ui->spStatic);
}

Tfrm_LoginViewer::~Tfrm_LoginViewer()
{
    // The query reports to this window: it ends before the window does.
    m_qrLogin.reset();
}

std::shared_ptr<ILoginViewer> Tfrm_LoginViewer::View() const
{
    return m_view;
}

bool Tfrm_LoginViewer::ShowLongin(const QString& Params)
{
    Q_UNUSED(Params)
    TTraceScope trace("Tfrm_LoginViewer.ShowLongin");
    return GuardEdge("Tfrm_LoginViewer.ShowLongin", [this] { return ShowModal() == vcl::mrOk; });
}

LRESULT Tfrm_LoginViewer::WndProc(UINT Msg, WPARAM WParam, LPARAM LParam)
{
    if (Msg == platform::WM_QRCODESTATE) {
        OnQRCodeLoginEvent(static_cast<int>(WParam), LParam);
        return 0;
    }
    if (Msg == platform::WM_LOGINVIEWER) {
        GuardEdge("Tfrm_LoginViewer.ShowLoginTips", [this] { ShowLoginTips(); });
        return 0;
    }
    return Tfrm_KPRXCustomDlg::WndProc(Msg, WParam, LParam);
}

void Tfrm_LoginViewer::FormShow()
{
    Tfrm_KPRXCustomDlg::FormShow();
    GuardEdge("Tfrm_LoginViewer.FormShow", [this] {
        CloseSplash();
        CentreOnScreen();
        ChooseStartPage();
        if (m_mode == 2)
            platform::PostMessage(Handle(), platform::WM_LOGINVIEWER, 0, 0);
    });
}

qint32 Tfrm_LoginViewer::LoginMode() const
{
    const auto service = IdentityVerificationService();
    // Without the identity service only the local password can be checked.
    return service ? service->GetLoginMode() : 0;
}

void Tfrm_LoginViewer::ChooseStartPage()
{
    m_mode = LoginMode();
    switch (m_mode) {
    case 0:
        ui->lblIdentity->hide();
        ui->lblConvention->show();
        ShowLocalPage();
        break;
    case 1:
        ui->lblConvention->hide();
        ui->lblIdentity->show();
        ShowAccountPage();
        break;
    case 2:
        ui->lblConvention->show();
        ui->lblIdentity->show();
        ShowAccountPage();
        break;
    default:
        break;
    }
}

void Tfrm_LoginViewer::ShowAccountPage()
{
    if (m_page == TPage::QRCode)
        LeaveQRCodeLogin();
    ui->lblTitle->setText(QStringLiteral("账号登录"));
    ui->pgCtl_login->setCurrentWidget(ui->spStatic);
    m_page = TPage::Account;
    ui->imgTip->show();
    ui->imgLogin->show();
    ui->imgTip->setStateIndex(2);
    ui->imgLogin->setStateIndex(1);
}

void Tfrm_LoginViewer::ShowQRCodePage()
{
    ui->lblTitle->setText(QStringLiteral("扫码登录"));
    ui->pgCtl_login->setCurrentWidget(ui->spQRCode);
    m_page = TPage::QRCode;
    ui->imgTip->setStateIndex(1);
    ui->imgLogin->setStateIndex(2);
}

void Tfrm_LoginViewer::ShowLocalPage()
{
    const auto czy = GetCZYManager();
    if (m_mode == 2 && czy && !czy->IsLoginPasswordEnabled()) {
        // Nothing to check against: the installation has no local password.
        Finish(vcl::mrOk);
        return;
    }
    if (m_page == TPage::QRCode)
        LeaveQRCodeLogin();
    ui->lblTitle->setText(QStringLiteral("密码登录"));
    // A countdown left from an earlier showing tells a time long gone; a running lock shows its
    // own at the next second.
    ui->btnConvention->setCaption(QStringLiteral("登录"));
    ui->pgCtl_login->setCurrentWidget(ui->spConvention);
    m_page = TPage::Local;
    ui->imgTip->hide();
    ui->imgLogin->hide();
    LoadRememberedPassword();
    ResumeLock();
    m_resetLinkGuard->Refresh();
}

void Tfrm_LoginViewer::LoadRememberedPassword()
{
    wipe(ui->edtConventionPassword);
    try {
        const auto czy = GetCZYManager();
        if (!czy)
            return;
        ui->chkJZMM->setChecked(czy->GetRememberPassword());
        QString plain = kprxlogin::RememberedPassword(*czy, ui->chkJZMM->isChecked());
        if (!plain.isEmpty())
            ui->edtConventionPassword->setText(plain);
        plain.fill(QChar(u'\0'));
    } catch (const std::exception& e) {
        LogError(QStringLiteral("[Tfrm_LoginViewer.ShowLocalPage]") + ExceptionMessage(e));
    }
    ui->edtConventionPassword->setFocus();
    ui->edtConventionPassword->end(false);
}

void Tfrm_LoginViewer::ResumeLock()
{
    // The stored state holds: the count and a running lock go on from where any form left them.
    m_lock.Load();
    if (m_lock.IsLocked()) {
        ui->btnConvention->setEnabled(false);
        if (!tmrLogin->isActive())
            tmrLogin->start();
    } else {
        StopCountdown();
    }
}

void Tfrm_LoginViewer::StopCountdown()
{
    tmrLogin->stop();
    ui->btnConvention->setCaption(QStringLiteral("登录"));
    ui->btnConvention->setEnabled(true);
}

void Tfrm_LoginViewer::tmrLoginTimer()
{
    m_lock.Tick();
    if (m_lock.IsLocked())
        ui->btnConvention->setCaption(kprxlogin::LockCaption(m_lock.RemainingSeconds()));
    else
        StopCountdown();
}

void Tfrm_LoginViewer::btnConventionClick()
{
    // The lock holds whatever the button shows.
    if (!ui->btnConvention->isEnabled() || m_lock.IsLocked() || m_page != TPage::Local)
        return;
    try {
        const auto czy = GetCZYManager();
        if (!czy)
            return;
        czy->SetRememberPassword(ui->chkJZMM->isChecked());
        QString password = enteredText(ui->edtConventionPassword, kLocalPrompt);
        wipe(ui->edtConventionPassword);
        const qint32 result = czy->VerifyPassword(password);
        password.fill(QChar(u'\0'));
        if (result == -1) {
            // Counted and stored before anything is shown.
            if (!m_lock.WrongTry()) {
                GetUIService()->ShowMessage(kprxlogin::WrongPasswordMessage(m_lock.TriesLeft()), 0);
            } else {
                GetUIService()->ShowMessage(kprxlogin::LockedMessage(), 0);
                ui->btnConvention->setEnabled(false);
                tmrLogin->start();
            }
            ui->edtConventionPassword->setFocus();
            return;
        }
        m_lock.RightTry();
        kprxlogin::LocalPasswordAccepted();
        if (czy->Save() == -1)
            LogError(QStringLiteral("[Tfrm_LoginViewer.btnConventionClick]") + LastErrorText(*czy));
        if (const auto service = IdentityVerificationService())
            service->SetLoginState(0);
        Finish(vcl::mrOk);
    } catch (const std::exception& e) {
        LogError(QStringLiteral("[Tfrm_LoginViewer.btnConventionClick]") + ExceptionMessage(e));
    }
}

void Tfrm_LoginViewer::btnStaticClick()
{
    if (!ui->btnStatic->isEnabled() || m_page != TPage::Account)
        return;
    ui->btnStatic->setEnabled(false);
    bool loggedIn = false;
    {
        TEnableAfter again{ui->btnStatic};
        loggedIn = StaticLogin();
    }
    if (loggedIn)
        Finish(vcl::mrOk);
}

bool Tfrm_LoginViewer::StaticLogin()
{
    TTraceScope trace("Tfrm_LoginViewer.StaticLogin");
    try {
        const auto service = IdentityVerificationService();
        if (!service)
            return false;
        if (!m_accountParam)
            m_accountParam = service->GetAccountParam();
        if (!m_accountParam) {
            ShowHostMessage(LastErrorText(*service));
            return false;
        }
        const QString account = enteredText(ui->edtAccount, kAccountPrompt);
        if (account.isEmpty()) {
            ShowHostMessage(QStringLiteral("请输入登录账号。"));
            if (!ui->edtAccount->hasFocus())
                ui->edtAccount->setFocus();
            return false;
        }
        m_accountParam->SetAccount(account);
        QString password = enteredText(ui->edtPassword, kPasswordPrompt);
        if (password.isEmpty()) {
            ShowHostMessage(QStringLiteral("请输入密码。"));
            if (!ui->edtPassword->hasFocus())
                ui->edtPassword->setFocus();
            return false;
        }
        // The password lives in the parameter for this one call only, and leaves the field now.
        struct TForget
        {
            Tfrm_LoginViewer* form;
            ~TForget()
            {
                form->ui->imgLogin->setEnabled(true);
                try {
                    if (form->m_accountParam)
                        form->m_accountParam->SetPassword(QString());
                } catch (const std::exception& e) {
                    LogError(QStringLiteral("[Tfrm_LoginViewer.StaticLogin]") + ExceptionMessage(e));
                }
            }
        } forget{this};
        wipe(ui->edtPassword);
        m_accountParam->SetPassword(password);
        password.fill(QChar(u'\0'));
        ui->imgLogin->setEnabled(false);
        const qint32 result = service->AccountLogin(m_accountParam, GetUIService()->GetMessageService());
        if (result == 0)
            return true;
        const QString text = LastErrorText(*service);
        if (text.isEmpty())
            LogError(QStringLiteral("[Tfrm_LoginViewer.StaticLogin]账号登录失败：") + QString::number(result));
        // A refusal without a reason is still a refusal the user must see.
        ShowHostMessage(text.isEmpty() ? kAccountRefused : text);
        ui->edtPassword->setFocus();
        return false;
    } catch (const std::exception& e) {
        LogError(QStringLiteral("[Tfrm_LoginViewer.StaticLogin]") + ExceptionMessage(e));
        return false;
    }
}

bool Tfrm_LoginViewer::InCornerHalf(int X, int Y) const
{
    const int w = ui->imgLogin->width();
    const int h = ui->imgLogin->height();
    if (w <= 0 || X < 0 || Y < 0 || X >= w || Y >= h)
        return false;
    // Below the diagonal from the top-left to the bottom-right corner: y > x * h / w.
    return qint64(Y) * w <= qint64(X) * h;
}

void Tfrm_LoginViewer::imgLoginClick(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y)
{
    Q_UNUSED(Shift)
    if (Button != Qt::LeftButton || !InCornerHalf(X, Y))
        return;
    GuardEdge("Tfrm_LoginViewer.imgLoginClick", [this] {
        // The glyph shows the other way: the QR page switches to the account page, any other to QR.
        if (m_page == TPage::QRCode) {
            ShowAccountPage();
        } else {
            ShowQRCodePage();
            EnterQRCodeLogin();
        }
    });
}

void Tfrm_LoginViewer::imgLoginMouseMove(Qt::KeyboardModifiers Shift, int X, int Y)
{
    Q_UNUSED(Shift)
    ui->imgLogin->setCursor(InCornerHalf(X, Y) ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void Tfrm_LoginViewer::EnterQRCodeLogin()
{
    TTraceScope trace("Tfrm_LoginViewer.EnterQRCodeLogin");
    try {
        // Obtained here in the GUI thread: the query's worker only reads the cached service.
        const auto service = IdentityVerificationService();
        if (!m_qrParam && service)
            m_qrParam = service->GetQRCodeParam();
        if (!service || !m_qrParam) {
            LogError(QStringLiteral("[Tfrm_LoginViewer.EnterQRCodeLogin]无扫码登录参数"));
            ui->imgQRCode->setStateIndex(2);
            return;
        }
        // An old code is no longer valid: nothing is shown until the new one arrives.
        if (!m_qrLogin->Running())
            ui->imgQRCode->setPngState1(QPixmap());
        m_qrLogin->Login(m_qrParam);
    } catch (const std::exception& e) {
        LogError(QStringLiteral("[Tfrm_LoginViewer.EnterQRCodeLogin]") + ExceptionMessage(e));
    }
}

void Tfrm_LoginViewer::LeaveQRCodeLogin()
{
    TTraceScope trace("Tfrm_LoginViewer.LeaveQRCodeLogin");
    try {
        m_qrLogin->Abort();
    } catch (const std::exception& e) {
        LogError(QStringLiteral("[Tfrm_LoginViewer.LeaveQRCodeLogin]") + ExceptionMessage(e));
    }
}

void Tfrm_LoginViewer::imgQRCodeClick()
{
    if (ui->imgQRCode->stateIndex() != 2)
        return;
    ui->imgQRCode->setPngState1(QPixmap());
    ui->imgQRCode->setStateIndex(1);
    EnterQRCodeLogin();
}

void Tfrm_LoginViewer::lblDownloadAppClick()
{
    LeaveQRCodeLogin();
    GuardEdge("Tfrm_LoginViewer.lblDownloadAppClick", [this] { ShowDownloadAppView(this); });
    EnterQRCodeLogin();
}

void Tfrm_LoginViewer::OnQRCodeLoginEvent(int Code, LPARAM Data)
{
    TTraceScope trace("Tfrm_LoginViewer.OnQRCodeLoginEvent");
    try {
        switch (Code) {
        case qrImage:
            QRCodeAcquireSucc(Data);
            break;
        case qrNotIssued:
        case qrFailed:
            ui->imgQRCode->setStateIndex(2);
            ShowHostMessage(kQRFailed);
            break;
        case qrExpired:
        case qrOtherAnswer:
            // The code can no longer log in: the refresh image asks for a new one.
            ui->imgQRCode->setStateIndex(2);
            break;
        case qrConfirmed:
            // Posted: it may arrive once the dialog was closed, when it no longer logs anyone in.
            if (!isVisible())
                break;
            QThread::msleep(50);
            Finish(vcl::mrOk);
            LogError(QStringLiteral("二维码扫码登录成功。"));
            break;
        case qrError:
            ui->imgQRCode->setStateIndex(2);
            LogError(QStringLiteral("Tfrm_LoginViewer.QRCodeExcuteError 二维码登录执行时发生异常。"));
            break;
        default:
            break;
        }
    } catch (const std::exception& e) {
        LogError(QStringLiteral("[Tfrm_LoginViewer.OnQRCodeLoginEvent]") + ExceptionMessage(e));
    }
}

void Tfrm_LoginViewer::QRCodeAcquireSucc(LPARAM Data)
{
    if (!Data)
        return;
    const auto* bytes = reinterpret_cast<const char*>(Data);
    qint32 count = 0;
    std::memcpy(&count, bytes - sizeof count, sizeof count);
    const QByteArray image(bytes, std::max<qint32>(count, 0));
    QPixmap picture;
    if (!image.isEmpty() && picture.loadFromData(image, "PNG") && !picture.isNull()) {
        ui->imgQRCode->setPngState1(picture);
        ui->imgQRCode->setStateIndex(1);
        return;
    }
    LogError(QStringLiteral("Tfrm_LoginViewer.QRCodeAcquireSucc 加载二维码图片失败：") + DescribeBytes(image));
    ui->imgQRCode->setStateIndex(2);
    // Nobody can scan a code that is not shown: its query stops, so that the refresh image asks for a
    // new one.
    LeaveQRCodeLogin();
}

void Tfrm_LoginViewer::ShowLoginTips()
{
    const auto config = GetUserConfig();
    if (!config)
        return;
    if (config->ReadString(QStringLiteral("LoginTips"), QStringLiteral("TypeChange"), QStringLiteral("0"))
        == QLatin1String("1"))
        return;
    auto* tips = Tfrm_CustomDlgNew::Create<Tfrm_LoginTips>(this);
    tips->move(geometry().center() - tips->rect().center());
    tips->setPosition(vcl::poDesigned);
    try {
        tips->ShowModal();
    } catch (...) {
        if (!Tfrm_CustomDlgNew::Destroy(tips))
            LogError(QStringLiteral("[Tfrm_LoginViewer.ShowLoginTips]提示窗体未能释放"));
        throw;
    }
    if (!Tfrm_CustomDlgNew::Destroy(tips))
        LogError(QStringLiteral("[Tfrm_LoginViewer.ShowLoginTips]提示窗体未能释放"));
}

void Tfrm_LoginViewer::OpenWebLink(const char* Tag, const QString& Page, const QString& EmptyMessage)
{
    GuardEdge(Tag, [&] {
        const auto sys = GetSysConfig();
        const QString base = sys ? sys->GetWebBaseURL().trimmed() : QString();
        if (base.isEmpty()) {
            ShowHostMessage(EmptyMessage);
            return;
        }
        OpenWebPageOrShowAddress(Tag, base + Page);
    });
}

void Tfrm_LoginViewer::lblResetIdentityPasswordClick()
{
    OpenWebLink("Tfrm_LoginViewer.lblResetIdentityPasswordClick", QStringLiteral("/wjmm.html"),
                QStringLiteral("当前修改密码URL为空，无法打开对应网站。"));
}

void Tfrm_LoginViewer::lblRegisteClick()
{
    OpenWebLink("Tfrm_LoginViewer.lblRegisteClick", QStringLiteral("/yhzc.html"),
                QStringLiteral("当前注册URL为空，无法打开对应网站。"));
}

void Tfrm_LoginViewer::lbl_ResetConventionPasswordClick()
{
    ShowPasswordReset(this);
    // The reset may have locked itself meanwhile.
    m_resetLinkGuard->Refresh();
}

void Tfrm_LoginViewer::lbl_NetConfigClick()
{
    GuardEdge("Tfrm_LoginViewer.lbl_NetConfigClick", [&] {
        if (const auto platform = GetPlatformManager())
            platform->ShowNetworkSettings();
    });
}

void Tfrm_LoginViewer::lblConventionClick()
{
    GuardEdge("Tfrm_LoginViewer.lblConventionClick", [this] { ShowLocalPage(); });
}

void Tfrm_LoginViewer::lblIdentityClick()
{
    GuardEdge("Tfrm_LoginViewer.lblIdentityClick", [this] {
        // Only the countdown on screen stops, and nothing is stored: the lock itself runs on in
        // the configuration, on the boot clock, and the local page shown again resumes it from there.
        StopCountdown();
        ShowAccountPage();
    });
}

void Tfrm_LoginViewer::lblStaticClick()
{
    GuardEdge("Tfrm_LoginViewer.lblStaticClick", [this] { ShowAccountPage(); });
}

void Tfrm_LoginViewer::LinkClicked(QLabel* Link)
{
    if (Link == ui->lblConvention)
        lblConventionClick();
    else if (Link == ui->lblIdentity)
        lblIdentityClick();
    else if (Link == ui->lblStatic)
        lblStaticClick();
    else if (Link == ui->lblResetIdentityPassword)
        lblResetIdentityPasswordClick();
    else if (Link == ui->lblRegiste || Link == ui->lblRegister)
        lblRegisteClick();
    else if (Link == ui->lbl_ResetConventionPassword)
        lbl_ResetConventionPasswordClick();
    else if (Link == ui->lbl_NetConfig)
        lbl_NetConfigClick();
    else if (Link == ui->lblDownloadApp)
        lblDownloadAppClick();
}

void Tfrm_LoginViewer::sbtn_CloseClick()
{
    Finish(vcl::mrCancel);
}

void Tfrm_LoginViewer::Finish(int Result)
{
    const bool modal = inModalRun();
    setModalResult(Result);
    if (!modal)
        close();
}

void Tfrm_LoginViewer::FormClose(vcl::TCloseAction& Action)
{
    Tfrm_KPRXCustomDlg::FormClose(Action);
    // The one instance serves every later ShowLongin.
    Action = vcl::caHide;
}

void Tfrm_LoginViewer::hideEvent(QHideEvent* event)
{
    Tfrm_KPRXCustomDlg::hideEvent(event);
    if (event->spontaneous())
        return;
    GuardEdge("Tfrm_LoginViewer.FormClose", [this] {
        LeaveQRCodeLogin();
        // Nothing of the lock is stored here: it was stored as it changed, and this showing may
        // never have looked at it.
        tmrLogin->stop();
        ClearSecrets();
    });
}

void Tfrm_LoginViewer::ClearSecrets()
{
    wipe(ui->edtPassword);
    wipe(ui->edtConventionPassword);
    if (m_accountParam)
        m_accountParam->SetPassword(QString());
}

void Tfrm_LoginViewer::changeEvent(QEvent* event)
{
    Tfrm_KPRXCustomDlg::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        update();
}

bool Tfrm_LoginViewer::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched == ui->pnlTitle) {
        if (type == QEvent::MouseButtonDblClick) {
            sbtn_Max()->click();
            return true;
        }
        DragBy(event);
    } else if (type == QEvent::MouseButtonRelease) {
        if (auto* link = qobject_cast<QLabel*>(watched)) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton && link->isEnabled()
                && link->rect().contains(mouse->position().toPoint())) {
                LinkClicked(link);
                return true;
            }
        }
    }
    return Tfrm_KPRXCustomDlg::eventFilter(watched, event);
}
