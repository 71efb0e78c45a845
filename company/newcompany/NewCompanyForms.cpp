#include "company/newcompany/NewCompanyForms.h"

#include "platform/TApplication.h"
#include "shell/HostAccess.h"
#include "shell/intf/HostIntf.h"

#include "ui/controls/TPNGImageButtonEx.h"
#include "ui/controls/TQmrtPanel.h"
#include "ui/dialogs/Tfrm_KPRXCustomDlg.h"
#include "ui/draw/ButtonFace.h"
#include "ui/hints/TCustomHint.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>

namespace newcompanyforms {

namespace {

// The button draws its caption over the face.
void dressButton(TPNGImageButtonEx* button, bool primary)
{
    const QSize size = button->size();
    const QColor blue(0x1E, 0x7C, 0xE0);
    if (primary) {
        button->setPngImg(RoundedButtonFace(size, blue, blue));
        button->setPngOver(RoundedButtonFace(size, QColor(0x3D, 0x93, 0xEF), QColor(0x3D, 0x93, 0xEF)));
        button->setPngDown(RoundedButtonFace(size, QColor(0x15, 0x63, 0xB8), QColor(0x15, 0x63, 0xB8)));
        button->setPngDisabled(RoundedButtonFace(size, QColor(0xC8, 0xD6, 0xE6), QColor(0xC8, 0xD6, 0xE6)));
        button->setFontColor(Qt::white);
    } else {
        button->setPngImg(RoundedButtonFace(size, Qt::white, blue));
        button->setPngOver(RoundedButtonFace(size, QColor(0xEA, 0xF3, 0xFD), blue));
        button->setPngDown(RoundedButtonFace(size, QColor(0xD4, 0xE7, 0xFB), blue));
        button->setPngDisabled(RoundedButtonFace(size, QColor(0xF4, 0xF4, 0xF4), QColor(0xC8, 0xD6, 0xE6)));
        button->setFontColor(blue);
    }
    button->setFixedSize(size);
}

} // namespace

void DressForm(Tfrm_KPRXCustomDlg* Form, const QSize& Size, TPNGImageButtonEx* Save, TPNGImageButtonEx* Close)
{
    Form->setWindowTitle(QStringLiteral("新增企业"));
    Form->lblSysTitle()->setText(QStringLiteral("新增企业"));
    auto* bar = new QHBoxLayout(Form->pnl_bottom());
    bar->setContentsMargins(0, 0, 18, 0);
    bar->setSpacing(10);
    bar->addStretch();
    for (TPNGImageButtonEx* button : {Save, Close}) {
        button->setParent(Form->pnl_bottom());
        dressButton(button, button == Save);
        bar->addWidget(button);
    }
    Form->resize(Size);
}

void SetBalloonHints(bool On)
{
    TCustomHint::SetBalloonHints(On, platform::Application());
}

void RememberNetTaxUserName(const std::shared_ptr<IKjywrInfo>& Company, const QString& UserName)
{
    if (const auto config = GetUserConfig())
        config->WriteString(QStringLiteral("NetTaxSystemUserName"), QString::number(Company->GetId()), UserName);
}

TSaveBusy::TSaveBusy(const QList<QWidget*>& Controls)
{
    for (QWidget* control : Controls) {
        if (control && control->isEnabled()) {
            control->setEnabled(false);
            m_controls.append(control);
        }
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

TSaveBusy::~TSaveBusy()
{
    QApplication::restoreOverrideCursor();
    for (const QPointer<QWidget>& control : m_controls) {
        if (control)
            control->setEnabled(true);
    }
}

void ShowRaised(const std::exception_ptr& Failure)
{
    Tfrm_KPRXCustomDlg::ShowHostMessage(CaughtMessage(Failure));
}

} // namespace newcompanyforms
