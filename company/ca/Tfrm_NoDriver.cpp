#include "company/ca/Tfrm_NoDriver.h"
#include "ui_Tfrm_NoDriver.h"

#include "company/ca/CADialogSupport.h"

#include "shell/EdgeGuard.h"
#include "shell/TraceLog.h"

#include "ui/controls/TPNGImageButtonEx.h"
#include "ui/controls/TQmrtPanel.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>

Tfrm_NoDriver::Tfrm_NoDriver(QWidget* AOwner)
    : Tfrm_KPRXCustomDlg(AOwner)
    , ui(std::make_unique<Ui::Tfrm_NoDriver>())
{
    ui->setupUi(pnlDlgClient());
    setWindowTitle(QStringLiteral("提示信息"));
    lblSysTitle()->setText(QStringLiteral("提示信息"));
    lblSysTitle()->adjustSize();
    resize(419, 199);
    setPosition(vcl::poDesktopCenter);
    // The layout's button belongs to the base's bottom bar.
    ui->btnSaveSBMS->setParent(pnl_bottom());
    ui->btnSaveSBMS->setGeometry(315, 9, 81, 37);
    ui->btnSaveSBMS->show();
    cadialogs::StyleOkButton(ui->btnSaveSBMS);
    cadialogs::SetLabelFonts(pnlDlgClient(), 12);
    ui->Label6->move(89, 67);
    cadialogs::PlaceAfter(ui->Label4, ui->Label6);
    ui->Label6->installEventFilter(this);
    connect(ui->btnSaveSBMS, &QAbstractButton::clicked, this, &Tfrm_NoDriver::btnSaveSBMSClick);
}

Tfrm_NoDriver::~Tfrm_NoDriver() = default;

bool Tfrm_NoDriver::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->Label6 && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        Label6Click();
        return true;
    }
    return Tfrm_KPRXCustomDlg::eventFilter(watched, event);
}

void Tfrm_NoDriver::Label6Click()
{
    GuardEdge("Tfrm_NoDriver.Label6Click", [] { cadialogs::OpenLink(cadialogs::DriverDownloadKey); });
}

void Tfrm_NoDriver::btnSaveSBMSClick()
{
    setModalResult(vcl::mrOk);
}

void ShowNoDriverDialog()
{
    Tfrm_NoDriver* form = Tfrm_CustomDlgNew::Create<Tfrm_NoDriver>(nullptr);
    form->CentreOnScreen();
    Tfrm_CustomDlgNew::ShowModalOnce(form);
}
