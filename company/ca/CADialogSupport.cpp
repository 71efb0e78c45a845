#include "company/ca/CADialogSupport.h"

#include "shell/HostAccess.h"
#include "shell/TraceLog.h"
#include "shell/intf/HostIntf.h"

#include "platform/Desktop.h"

#include "ui/controls/TPNGImageButtonEx.h"
#include "ui/dialogs/Tfrm_KPRXCustomDlg.h"
#include "ui/draw/ResourcePixmap.h"

#include <QLabel>

namespace cadialogs {

QString LinkAddress(const char* Key)
{
    const auto environment = GetAppEnvironment();
    const auto common = GetCommonFunctions();
    if (!environment || !common)
        return QString();
    return common
        ->ReadIniString(environment->GetConfigDir() + QStringLiteral("SHCA.ini"), QStringLiteral("Links"),
                        QString::fromLatin1(Key), QString())
        .trimmed();
}

void OpenLink(const char* Key)
{
    const QString address = LinkAddress(Key);
    if (!platform::IsWebAddress(address)) {
        LogError(QStringLiteral("[cadialogs.OpenLink]下载地址%1不可用：%2")
                     .arg(QString::fromLatin1(Key), address.isEmpty() ? QStringLiteral("未设置") : address));
        if (const auto ui = GetUIService())
            ui->ShowMessage(QStringLiteral("未配置有效的下载地址，请联系服务提供商。"), 0);
        return;
    }
    Tfrm_KPRXCustomDlg::OpenWebPageOrShowAddress("cadialogs.OpenLink", address);
}

void SetLabelFonts(QWidget* Root, int PixelSize)
{
    for (QLabel* label : Root->findChildren<QLabel*>()) {
        QFont font = label->font();
        font.setFamily(QStringLiteral("微软雅黑"));
        font.setPixelSize(PixelSize);
        label->setFont(font);
        label->adjustSize();
    }
}

void PlaceAfter(QLabel* Label, const QLabel* After)
{
    Label->adjustSize();
    Label->move(After->x() + After->width(), After->y());
}

void StyleOkButton(TPNGImageButtonEx* Button)
{
    Button->setPngImg(qmrt::ResourcePixmap(":/ui/images/btn_dlg_normal.png"));
    Button->setPngOver(qmrt::ResourcePixmap(":/ui/images/btn_dlg_over.png"));
    Button->setPngDown(qmrt::ResourcePixmap(":/ui/images/btn_dlg_down.png"));
    Button->setStretch(true);
    QFont font = Button->font();
    font.setFamily(QStringLiteral("微软雅黑"));
    font.setPixelSize(14);
    Button->setFont(font);
    Button->setFontColor(Qt::white);
}

} // namespace cadialogs
