#include "company/wizard/TframePWDSet.h"
#include "ui_TframePWDSet.h"

#include "company/wizard/BaseInfoFrameSupport.h"
#include "company/wizard/RegStepChecks.h"

#include "shell/EdgeGuard.h"
#include "shell/HostAccess.h"
#include "shell/TraceLog.h"
#include "shell/intf/HostIntf.h"

#include "ui/controls/TYRNCheckBox.h"
#include "ui/controls/TYRNEdit.h"
#include "ui/draw/VclColor.h"

namespace {
const QString passwordRule = QStringLiteral("密码8-20位，由字母、数字和符号中的至少两种组成。");
} // namespace

TframePWDSet::TframePWDSet(QWidget* Owner)
    : TFrameRegBase(Owner)
    , ui(std::make_unique<Ui::TframePWDSet>())
{
    ui->setupUi(this);
    basesupport::DecorateFrame(this, ui->imgLogo, 3);
    basesupport::RefusePaste(ui->edt_PassWord);
    basesupport::RefusePaste(ui->edt_QRPassWord);
    connect(ui->chkQDDLMM, &QAbstractButton::clicked, this, &TframePWDSet::chkQDDLMMClick);
    EnablePasswordEdits(ui->chkQDDLMM->isChecked());
}

TframePWDSet::~TframePWDSet() = default;

void TframePWDSet::InitFrameUI()
{
    TFrameRegBase::InitFrameUI();
    const auto sysConfig = GetSysConfig();
    const bool on = sysConfig && sysConfig->GetLoginPasswordDefault();
    ui->chkQDDLMM->setChecked(on);
    // No warning here: the user has not switched anything off.
    EnablePasswordEdits(on);
}

void TframePWDSet::EnablePasswordEdits(bool on)
{
    for (TYRNEdit* edit : {ui->edt_PassWord, ui->edt_QRPassWord}) {
        edit->setEnabled(on);
        edit->setColor(vcl::toQColor(on ? 16777215 : 15790320));
        edit->setPlaceholderText(on ? passwordRule : QString());
    }
}

void TframePWDSet::chkQDDLMMClick()
{
    const bool on = ui->chkQDDLMM->isChecked();
    EnablePasswordEdits(on);
    if (!on)
        ShowHostMessage(QStringLiteral("登陆密码验证功能已取消，请注意系统使用安全！"));
}

bool TframePWDSet::SaveInfo()
{
    TTraceScope trace("TframePWDSet.SaveInfo");
    return GuardEdge("TframePWDSet.SaveInfo", false, [&] { return Save(); });
}

bool TframePWDSet::Save()
{
    const auto czy = GetCZYManager();
    if (!czy) {
        ShowHostMessage(QStringLiteral("无法连接主程序的操作员服务，登录密码未保存。"));
        return false;
    }
    const bool on = ui->chkQDDLMM->isChecked();
    czy->SetLoginPasswordEnabled(on);
    if (!on) {
        // Switching the password off is stored too, and a refusal is shown.
        if (czy->Save() == -1) {
            ShowHostMessage(LastErrorText(*czy));
            return false;
        }
        return true;
    }
    const TLoginPasswordInput input{ui->edt_PassWord->text(), ui->edt_QRPassWord->text()};
    if (const auto failure = CheckLoginPassword(input)) {
        ShowCheckFailure(*failure);
        return false;
    }
    // No blanks at either end by now: the password is stored exactly as typed.
    if (czy->CheckPasswordRules(input.confirmation) == -1 || czy->SetPassword(input.confirmation) == -1
        || czy->Save() == -1) {
        ShowHostMessage(LastErrorText(*czy));
        return false;
    }
    // The password has gone to the host; the step keeps no copy of it.
    ui->edt_PassWord->clear();
    ui->edt_QRPassWord->clear();
    return true;
}
