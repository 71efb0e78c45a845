#include "ui/dialogs/Tfrm_KPRXCustomDlg.h"
#include "ui_Tfrm_KPRXCustomDlg.h"

#include "ui/controls/TQmrtPanel.h"

#include "shell/intf/TessalibIntf.h"

#include <QComboBox>
#include <QLabel>
#include <QResizeEvent>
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
