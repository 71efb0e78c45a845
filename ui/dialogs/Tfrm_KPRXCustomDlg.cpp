#include "ui/dialogs/Tfrm_KPRXCustomDlg.h"
#include "ui_Tfrm_KPRXCustomDlg.h"

#include "ui/controls/TQmrtPanel.h"

#include "platform/Desktop.h"
#include "platform/TWindowHandle.h"
#include "shell/HostAccess.h"
#include "shell/MainFrameMessages.h"
#include "shell/TraceLog.h"
#include "shell/intf/TessalibIntf.h"
#include "shell/intf/f_UIIntf.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QResizeEvent>
#include <QScreen>
#include <QVBoxLayout>

Tfrm_KPRXCustomDlg::Tfrm_KPRXCustomDlg(QWidget* AOwner)
    : Tfrm_CustomDlgNew(AOwner, true)
    , ui(std::make_unique<Ui::Tfrm_KPRXCustomDlg>())
{
    // The base layout named the form; this layout names it again.
    setObjectName(QString());
    ui->setupUi(this);
    setPosition(vcl::poMainFormCenter);

    auto* clientLayout = new QVBoxLayout(pnl_client());
    clientLayout->setContentsMargins(0, 0, 0, 0);
    clientLayout->setSpacing(0);
    clientLayout->addWidget(ui->pnlDlgBackground);

    ui->imgDlgBackground->setAttribute(Qt::WA_TransparentForMouseEvents);
    ui->imgDlgBackground->setGeometry(rect());
    ui->imgDlgBackground->lower();
}

Tfrm_KPRXCustomDlg::~Tfrm_KPRXCustomDlg() = default;

QLabel* Tfrm_KPRXCustomDlg::imgDlgBackground() const
{
    return ui->imgDlgBackground;
}

TQmrtPanel* Tfrm_KPRXCustomDlg::pnlDlgBackground() const
{
    return ui->pnlDlgBackground;
}

TQmrtPanel* Tfrm_KPRXCustomDlg::pnlDlgClient() const
{
    return ui->pnlDlgClient;
}

namespace {
void centreIn(QWidget* form, const QRect& area)
{
    form->move(area.x() + (area.width() - form->width()) / 2, area.y() + (area.height() - form->height()) / 2);
}
} // namespace

void Tfrm_KPRXCustomDlg::CentreOnScreen()
{
    if (const QScreen* where = screen() ? screen() : QGuiApplication::primaryScreen())
        centreIn(this, where->geometry());
}

void Tfrm_KPRXCustomDlg::CentreOnMainForm()
{
    QWidget* mainForm = platform::WidgetFromHandle(HostMainWindow());
    if (mainForm && mainForm->isVisible())
        centreIn(this, mainForm->frameGeometry());
    else
        CentreOnScreen();
}

void Tfrm_KPRXCustomDlg::BringDialogToFront()
{
    if (windowState() & Qt::WindowMinimized)
        setWindowState(windowState() & ~Qt::WindowMinimized);
    if (isActiveWindow())
        return;
    raise();
    activateWindow();
}

void Tfrm_KPRXCustomDlg::ShowHostMessage(const QString& Text)
{
    if (const auto uiService = GetUIService())
        uiService->ShowMessage(Text, 0);
}

bool Tfrm_KPRXCustomDlg::OpenWebPageOrShowAddress(const char* Tag, const QString& Address)
{
    if (platform::OpenWebPage(Address))
        return true;
    LogError(QStringLiteral("[%1]网页未能打开：").arg(QLatin1String(Tag)) + Address);
    // A refused address is no page to point the user to; a page that no browser opened is.
    if (platform::IsWebAddress(Address))
        ShowHostMessage(QStringLiteral("未能打开浏览器，请在浏览器中打开以下网址：\n") + Address);
    return false;
}

void Tfrm_KPRXCustomDlg::FocusControl(const char* ObjectName)
{
    if (auto* control = pnlDlgClient()->findChild<QWidget*>(QString::fromLatin1(ObjectName)))
        control->setFocus(Qt::OtherFocusReason);
}

void Tfrm_KPRXCustomDlg::ShowCheckFailure(const TCheckFailure& Failure)
{
    ShowHostMessage(Failure.message);
    FocusControl(Failure.objectName);
}

void Tfrm_KPRXCustomDlg::ApplySkin()
{
    // kept: a skin that fails never stops a company dialog.
    try {
        Tfrm_CustomDlgNew::ApplySkin();
    } catch (...) {
    }
}

void Tfrm_KPRXCustomDlg::FormShow()
{
    Tfrm_CustomDlgNew::FormShow();
}

void Tfrm_KPRXCustomDlg::FormClose(vcl::TCloseAction& Action)
{
    Tfrm_CustomDlgNew::FormClose(Action);
    Action = vcl::caFree;
}

void Tfrm_KPRXCustomDlg::resizeEvent(QResizeEvent* event)
{
    Tfrm_CustomDlgNew::resizeEvent(event);
    ui->imgDlgBackground->setGeometry(rect());
}

void Tfrm_KPRXCustomDlg::SetComboIme(QWidget* Control)
{
    auto* combo = qobject_cast<QComboBox*>(Control);
    if (!combo)
        return;
    const int mode = combo->property("ImeMode").toInt();
    if (mode == vcl::imChinese || mode == vcl::imOpen) {
        combo->setProperty("ImeMode", static_cast<int>(vcl::imOpen));
        combo->setProperty(
            "ImeName",
            GetUserConfigParam(QStringLiteral("RunParameter"), QStringLiteral("SysIME"), QStringLiteral("-请选择-")));
    } else {
        combo->setProperty("ImeMode", static_cast<int>(vcl::imClose));
        combo->setProperty("ImeName", QStringLiteral("英语"));
    }
}
