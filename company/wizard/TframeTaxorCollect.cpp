#include "company/wizard/TframeTaxorCollect.h"
#include "ui_TframeTaxorCollect.h"

#include "company/officer/CZYDataCollectChecks.h"
#include "company/officer/PhoneKeyFilter.h"
#include "company/wizard/BaseInfoFrameSupport.h"
#include "company/wizard/INewCompanyReceiver.h"

#include "platform/Gbk.h"
#include "shell/EdgeGuard.h"
#include "shell/HostAccess.h"
#include "shell/TraceLog.h"
#include "shell/intf/HostIntf.h"

#include "ui/controls/TQmrtPanel.h"
#include "ui/controls/TYRNComboBox.h"
#include "ui/controls/TYRNEdit.h"
#include "ui/draw/VclColor.h"

#include <QEvent>
#include <QPalette>

TframeTaxorCollect::TframeTaxorCollect(QWidget* Owner)
    : TFrameRegBase(Owner)
    , ui(std::make_unique<Ui::TframeTaxorCollect>())
{
    ui->setupUi(this);
    basesupport::DecorateFrame(this, ui->imgLogo, 2);
    // uic reads a "Style" property as QWidget::setStyle.
    ui->cbb_GW->setComboStyle(TYRNComboBox::csDropDownList);
    for (TYRNEdit* edit : {ui->edt_XM, ui->edt_SJ, ui->edt_GDDH, ui->edt_LXDZ}) {
        edit->installEventFilter(this);
        KeepTypedTextBlack(edit);
    }
}

void TframeTaxorCollect::KeepTypedTextBlack(TYRNEdit* edit)
{
    // The box greys its text while it is not hot; these fields have no prompt, so a grey value
    // would look like one never filled in.
    const QColor black = vcl::toQColor(0);
    QPalette pal = edit->palette();
    if (pal.color(QPalette::Active, QPalette::Text) == black && pal.color(QPalette::Inactive, QPalette::Text) == black)
        return;
    pal.setColor(QPalette::Active, QPalette::Text, black);
    pal.setColor(QPalette::Inactive, QPalette::Text, black);
    edit->setPalette(pal);
}

TframeTaxorCollect::~TframeTaxorCollect() = default;

void TframeTaxorCollect::InitFrameUI()
{
    TFrameRegBase::InitFrameUI();
    GuardEdge("TframeTaxorCollect.InitFrameUI", [&] {
        const auto czy = GetCZYManager();
        if (!czy)
            return;
        ui->cbb_GW->clear();
        ui->cbb_GW->addItems(PositionItems(czy->GetPositionList()));
        if (ui->cbb_GW->count() > 0)
            ui->cbb_GW->setCurrentIndex(0);
    });
}

bool TframeTaxorCollect::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::PaletteChange) {
        for (TYRNEdit* edit : {ui->edt_XM, ui->edt_SJ, ui->edt_GDDH, ui->edt_LXDZ}) {
            if (watched == edit)
                KeepTypedTextBlack(edit);
        }
    }
    if (watched != ui->edt_SJ && watched != ui->edt_GDDH)
        return TFrameRegBase::eventFilter(watched, event);
    // Keys and input-method text stop at the filter; other events go on to the frame.
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::InputMethod)
        return FilterPhoneKey(watched, event, watched == ui->edt_GDDH);
    return TFrameRegBase::eventFilter(watched, event);
}

bool TframeTaxorCollect::SaveInfo()
{
    TTraceScope trace("TframeTaxorCollect.SaveInfo");
    return GuardEdge("TframeTaxorCollect.SaveInfo", false, [&] { return Save(); });
}

bool TframeTaxorCollect::Save()
{
    const TOfficerInput input{gbk::trim(ui->edt_XM->text()), gbk::trim(ui->edt_SJ->text()),
                              gbk::trim(ui->edt_GDDH->text()), gbk::trim(ui->cbb_GW->currentText()),
                              gbk::trim(ui->edt_LXDZ->text())};
    const auto failure = CheckOfficerInput(input, [](const QString& mobile) {
        const auto common = GetCommonFunctions();
        return common && common->IsValidMobile(mobile);
    });
    if (failure) {
        ShowCheckFailure(*failure);
        return false;
    }
    const auto czy = GetCZYManager();
    if (!czy) {
        ShowHostMessage(QStringLiteral("无法连接主程序的操作员服务，办税人员信息未保存。"));
        return false;
    }
    czy->SetName(input.name);
    czy->SetMobile(input.mobile);
    czy->SetPhone(input.phone);
    czy->SetPosition(input.position);
    czy->SetAddress(input.address);
    czy->SetEditState(1);

    QString field;
    if (czy->Validate(field) != 0) {
        FocusControl(ControlForFieldCode(field));
        ShowHostMessage(LastErrorText(*czy));
        return false;
    }
    if (czy->Save() == -1) {
        ShowHostMessage(LastErrorText(*czy));
        return false;
    }
    return RegisterWithPlatform(input.name, input.mobile, input.address);
}

bool TframeTaxorCollect::RegisterWithPlatform(const QString& name, const QString& mobile, const QString& address)
{
    const auto platform = GetPlatformManager();
    if (!platform) {
        ShowHostMessage(QStringLiteral("新增办税员信息失败。"));
        return false;
    }
    QString userId;
    QString unused2;
    QString unused3;
    QString unused4;
    QString unused5;
    platform->GetBsyUser(userId, unused2, unused3, unused4, unused5);
    if (!userId.isEmpty()) {
        QString options = QStringLiteral("SyncType=2;VerifyMobile=2");
        // A refused update stops the step, as a refused addition does.
        if (platform->UpdateBsyUser(userId, mobile, 0, name, QStringLiteral("admin"), address, options) != 0) {
            const QString reason = platform->GetLastErrorText();
            ShowHostMessage(reason.isEmpty() ? QStringLiteral("更新办税员信息失败。")
                                             : QStringLiteral("更新办税员信息失败：") + reason);
            return false;
        }
        return true;
    }
    // The wizard's company: before a resumed registration is finished it is not the current one.
    const INewCompanyReceiver* wizard = NewCompanyReceiver();
    std::shared_ptr<IKjywrInfo> company = wizard ? wizard->RegisteredCompany() : nullptr;
    if (!company)
        company = GetCurrentCompany();
    const QString companyId = company ? QString::number(company->GetId()) : QString();
    QString options = QStringLiteral("SyncType=2");
    qint32 answer = -1;
    try {
        answer = platform->AddBsyUser(mobile, 0, name, QStringLiteral("admin"), address, companyId, userId, options);
    } catch (...) {
        // An addition that fails by exception stops the step as a refused one does.
        LogError(QStringLiteral("[TframeTaxorCollect.SaveInfo]单企业新增办税员信息失败。")
                 + CaughtMessage(std::current_exception()));
        answer = -1;
    }
    if (answer != 0) {
        ShowHostMessage(QStringLiteral("新增办税员信息失败。"));
        return false;
    }
    return true;
}
