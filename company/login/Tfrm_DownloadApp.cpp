#include "company/login/Tfrm_DownloadApp.h"
#include "ui_Tfrm_DownloadApp.h"

#include "company/login/qrenc.h"
#include "shell/EdgeGuard.h"
#include "shell/Exception.h"
#include "shell/HostAccess.h"
#include "shell/TraceLog.h"

#include "ui/controls/TPNGImageButtonEx.h"
#include "ui/controls/TQmrtPanel.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

namespace {
// The title-bar glyphs are drawn for a coloured bar; on this form's white face they need ink.
QPixmap inked(const QPixmap& glyph)
{
    if (glyph.isNull())
        return glyph;
    QPixmap out = glyph;
    QPainter p(&out);
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(out.rect(), QColor(102, 102, 102));
    return out;
}
} // namespace

Tfrm_DownloadApp::Tfrm_DownloadApp(QWidget* AOwner)
    : Tfrm_KPRXCustomDlg(AOwner)
    , ui(std::make_unique<Ui::Tfrm_DownloadApp>())
{
    ui->setupUi(pnlDlgClient());
    setWindowTitle(QString());
    resize(360, 314);
    pnlBody()->setBorderWidth(0);
    pnl_bottom()->setFixedHeight(0);
    pnl_bottom()->hide();
    pnl_Titile()->setFixedHeight(35);
    pnl_Titile()->setTransparent(true);
    btn_SysTitile()->hide();
    lblSysTitle()->hide();
    for (TPNGImageButtonEx* button : {sbtn_Max(), sbtn_restore(), sbtn_Close()})
        button->setPngImg(inked(button->pngImg()));
    // The layout gives the title's height in pixels.
    QFont font = ui->lblTitle->font();
    font.setPixelSize(16);
    ui->lblTitle->setFont(font);
}

Tfrm_DownloadApp::~Tfrm_DownloadApp() = default;

QLabel* Tfrm_DownloadApp::lblTitle() const
{
    return ui->lblTitle;
}

QLabel* Tfrm_DownloadApp::imgAPP() const
{
    return ui->imgAPP;
}

void Tfrm_DownloadApp::FormShow()
{
    Tfrm_KPRXCustomDlg::FormShow();
    const QRect client = pnlDlgClient()->rect();
    ui->imgAPP->move((client.width() - ui->imgAPP->width()) / 2, (client.height() - ui->imgAPP->height()) / 2);
}

bool GenerateQRCode(QString& Path)
{
    TTraceScope trace("GenerateQRCode");
    Path.clear();
    try {
        const QString base = GetSysConfig()->GetWebBaseURL();
        if (base.isEmpty())
            return false;
        QString dir = GetAppEnvironment()->GetWorkDir();
        if (!dir.endsWith(QLatin1Char('/')) && !dir.endsWith(QLatin1Char('\\')))
            dir += QLatin1Char('/');
        Path = dir + QStringLiteral("ewm.bmp");
        QREncodeToFile(base + QStringLiteral("/download.html"), Path, 2, 5, false, true, false, TQRLevel::L, false, 0,
                       16777215);
        return true;
    } catch (const std::exception& e) {
        LogError(QStringLiteral("[GenerateQRCode]") + ExceptionMessage(e) + QStringLiteral("生成二维码异常。"));
        return false;
    }
}

void ShowDownloadAppView(QWidget* Owner)
{
    TTraceScope trace("ShowDownloadAppView");
    GuardEdge("ShowDownloadAppView", [&] {
        QString path;
        if (!GenerateQRCode(path) || !QFileInfo::exists(path)) {
            GetUIService()->ShowMessage(QStringLiteral("加载APP二维码失败，请联系服务提供商。"), 0);
            return;
        }
        auto* form = Tfrm_CustomDlgNew::Create<Tfrm_DownloadApp>(Owner);
        form->pnl_Titile()->setBackgroundPicture(QPixmap());
        form->imgAPP()->setPixmap(QPixmap(path));
        if (Owner)
            form->move(Owner->geometry().center() - form->rect().center());
        form->setPosition(vcl::poDesigned);
        form->ShowModal(); // the form frees itself once its run is over
    });
}
