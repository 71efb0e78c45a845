#include "company/login/Tfrm_LoginTips.h"
#include "ui_Tfrm_LoginTips.h"

#include "shell/EdgeGuard.h"
#include "shell/HostAccess.h"

#include "ui/controls/TQmrtPanel.h"
#include "ui/controls/TYRNSpeedButton.h"
#include "ui/draw/VclColor.h"

#include <QLabel>

Tfrm_LoginTips::Tfrm_LoginTips(QWidget* AOwner)
    : Tfrm_CustomDlgNew(AOwner)
    , ui(std::make_unique<Ui::Tfrm_LoginTips>())
{
    ui->setupUi(pnl_client());
    setWindowTitle(QStringLiteral("提示"));
    pnlBody()->setBorderWidth(0);
    pnl_Titile()->setFixedHeight(0);
    pnl_Titile()->hide();
    pnl_bottom()->setFixedHeight(0);
    pnl_bottom()->hide();
    pnl_client()->setTransparent(false);
    resize(551, 288);
    for (QLabel* line : {ui->Label1, ui->Label2, ui->Label3, ui->Label4, ui->Label5, ui->Label6}) {
        QFont f = line->font();
        f.setPixelSize(16);
        line->setFont(f);
        QPalette pal = line->palette();
        pal.setColor(QPalette::WindowText, vcl::toQColor(vcl::clWindowText));
        line->setPalette(pal);
    }
    ui->btnOk->setButtonKind(TYRNSpeedButton::mbkCancel);
    pnl_client()->installEventFilter(this);
    connect(ui->btnOk, &TYRNSpeedButton::clicked, this, &Tfrm_LoginTips::btnOkClick);
}

Tfrm_LoginTips::~Tfrm_LoginTips() = default;

void Tfrm_LoginTips::btnOkClick()
{
    GuardEdge("Tfrm_LoginTips.btnOkClick", [] {
        if (const auto config = GetUserConfig())
            config->WriteString(QStringLiteral("LoginTips"), QStringLiteral("TypeChange"), QStringLiteral("1"));
    });
    if (inModalRun())
        setModalResult(vcl::mrCancel);
    else
        close();
}

bool Tfrm_LoginTips::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == pnl_client())
        DragBy(event);
    return Tfrm_CustomDlgNew::eventFilter(watched, event);
}
