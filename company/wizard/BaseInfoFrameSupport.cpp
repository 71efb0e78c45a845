#include "company/wizard/BaseInfoFrameSupport.h"

#include "company/wizard/WizardImages.h"

#include "shell/HostAccess.h"
#include "shell/intf/HostIntf.h"

#include "ui/controls/TPasteGuard.h"
#include "ui/controls/TQmrtPanel.h"
#include "ui/draw/VclColor.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>

namespace basesupport {

void DecorateFrame(QWidget* Frame, QLabel* Logo, int Kind)
{
    Q_UNUSED(Frame)
    if (Logo)
        Logo->setPixmap(wizardimages::StepPicture(Logo->size(), Kind));
}

void PlaceRow(QLabel* Star, QLabel* Label, QWidget* Edit, int Top, int LabelTop, bool StarNextToLabel)
{
    Edit->move(Edit->x(), Top);
    Label->setGeometry(Label->x(), LabelTop, Label->width(), 22);
    if (Star)
        Star->setGeometry(StarNextToLabel ? Label->x() - 8 : Star->x(), LabelTop, Star->width(), 22);
}

void ShowRow(std::initializer_list<QWidget*> Row, bool Visible)
{
    for (QWidget* w : Row) {
        if (w)
            w->setVisible(Visible);
    }
}

QString ShCryptType(TShRegisterMode Mode)
{
    return Mode == TShRegisterMode::DeclarePassword ? QStringLiteral("0006") : QStringLiteral("0013");
}

void SetModeArrow(QLabel* Arrow)
{
    if (Arrow)
        Arrow->setPixmap(wizardimages::ModeArrow(Arrow->size()));
}

void SetHelpIcon(QLabel* Help)
{
    if (Help)
        Help->setPixmap(wizardimages::HelpIcon(Help->size()));
}

void ColourModePanel(TQmrtPanel* Panel, bool Selected)
{
    if (Panel)
        Panel->setColor(vcl::toQColor(Selected ? 15135487 : 15790320));
}

QString ShCertificateRefusal(const QString& Id, const QString& Account, const QString& Key)
{
    const auto access = GetGlobalAccess();
    const auto record = access ? access->NewKjywrInfo() : nullptr;
    const auto certificates = GetSHCAManager();
    if (!record || !certificates)
        return QStringLiteral("无法连接主程序的CA证书服务，请稍后再试。");
    record->SetNsrsbh(Id);
    record->SetAccount(Account);
    record->SetCAId(Id);
    const auto uiService = GetUIService();
    if (certificates->VerifyCompany(record, Key, uiService ? uiService->GetMessageService() : nullptr) == 0)
        return {};
    const auto error = certificates->GetLastError();
    const QString text = error ? error->GetMessage() : QString();
    return text.isEmpty() ? QStringLiteral("CA证书验证未通过。") : text;
}

TTaxpayerIdCheck HostTaxpayerIdCheck()
{
    return [](const QString& id) {
        const auto common = GetCommonFunctions();
        return common && common->IsValidTaxpayerId(id);
    };
}

void RefusePaste(QLineEdit* Edit)
{
    // The clipboard stays the user's; only this edit refuses what it holds.
    TPasteGuard::Install(Edit);
}

TNewCompanyEntry::THooks LockInputsOnRegistration(QWidget* Frame, TNewCompanyEntry::THooks Hooks)
{
    auto before = std::move(Hooks.beforeNotice);
    Hooks.beforeNotice = [Frame, before](const std::shared_ptr<IKjywrInfo>& company) {
        for (QLineEdit* edit : Frame->findChildren<QLineEdit*>())
            edit->setReadOnly(true);
        for (QAbstractButton* button : Frame->findChildren<QAbstractButton*>())
            button->setEnabled(false);
        if (before)
            before(company);
    };
    return Hooks;
}

} // namespace basesupport
