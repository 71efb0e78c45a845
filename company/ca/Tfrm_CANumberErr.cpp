#include "company/ca/Tfrm_CANumberErr.h"
#include "ui_Tfrm_CANumberErr.h"

#include "company/ca/CADialogSupport.h"

#include "shell/EdgeGuard.h"

#include "ui/controls/TPNGImageButtonEx.h"
#include "ui/controls/TQmrtPanel.h"

#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>

Tfrm_CANumberErr::Tfrm_CANumberErr(QWidget* AOwner)
    : Tfrm_KPRXCustomDlg(AOwner)
    , ui(std::make_unique<Ui::Tfrm_CANumberErr>())
{
    ui->setupUi(pnlDlgClient());
    setWindowTitle(QStringLiteral("提示"));
    lblSysTitle()->setText(QStringLiteral("提示"));
    lblSysTitle()->adjustSize();
    resize(520, 275);
    setPosition(vcl::poDesktopCenter);

    pnlDlgClient()->setTransparent(false);
    pnlDlgClient()->setColor(Qt::white);
    // The panels of kinds 1 and 2 fill the client area beside the base's own.
    for (TQmrtPanel* panel : {ui->pnlDlgClient2, ui->pnlDlgClient3}) {
        panel->setParent(pnlDlgBackground());
        pnlDlgBackground()->layout()->addWidget(panel);
    }
    ui->btnSaveSBMS->setParent(pnl_bottom());
    ui->btnSaveSBMS->setGeometry(419, 9, 81, 37);
    ui->btnSaveSBMS->show();
    cadialogs::StyleOkButton(ui->btnSaveSBMS);

    for (QWidget* panel : {static_cast<QWidget*>(pnlDlgClient()), static_cast<QWidget*>(ui->pnlDlgClient2),
                           static_cast<QWidget*>(ui->pnlDlgClient3)})
        cadialogs::SetLabelFonts(panel, 13);
    cadialogs::PlaceAfter(ui->Label6, ui->Label4);
    cadialogs::PlaceAfter(ui->Label7, ui->Label6);
    cadialogs::PlaceAfter(ui->Label14, ui->Label13);
    cadialogs::PlaceAfter(ui->Label15, ui->Label14);
    ui->Label6->installEventFilter(this);
    ui->Label14->installEventFilter(this);
    connect(ui->btnSaveSBMS, &QAbstractButton::clicked, this, &Tfrm_CANumberErr::btnSaveSBMSClick);
    SetKind(-1);
}

Tfrm_CANumberErr::~Tfrm_CANumberErr() = default;

TQmrtPanel* Tfrm_CANumberErr::KindPanel(int Kind) const
{
    switch (Kind) {
    case 0:
        return pnlDlgClient();
    case 1:
        return ui->pnlDlgClient2;
    case 2:
        return ui->pnlDlgClient3;
    }
    return nullptr;
}

void Tfrm_CANumberErr::SetKind(int Kind)
{
    for (int kind = 0; kind < 3; ++kind)
        KindPanel(kind)->setVisible(kind == Kind);
}

bool Tfrm_CANumberErr::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == ui->Label6 || watched == ui->Label14) && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        GuardEdge("Tfrm_CANumberErr.LabelClick", [] { cadialogs::OpenLink(cadialogs::AssistantDownloadKey); });
        return true;
    }
    return Tfrm_KPRXCustomDlg::eventFilter(watched, event);
}

void Tfrm_CANumberErr::btnSaveSBMSClick()
{
    setModalResult(vcl::mrOk);
}

void ShowCAErrorDialog(int Kind)
{
    Tfrm_CANumberErr* form = Tfrm_CustomDlgNew::Create<Tfrm_CANumberErr>(nullptr);
    form->SetKind(Kind);
    form->CentreOnScreen();
    Tfrm_CustomDlgNew::ShowModalOnce(form);
}
