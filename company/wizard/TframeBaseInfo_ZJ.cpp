#include "company/wizard/TframeBaseInfo_ZJ.h"
#include "ui_TframeBaseInfo_ZJ.h"

#include "company/wizard/BaseInfoFrameSupport.h"

#include "shell/HostAccess.h"
#include "shell/intf/HostIntf.h"

#include "ui/controls/TQmrtPanel.h"
#include "ui/controls/TYRNEdit.h"

TframeBaseInfo_ZJ::TframeBaseInfo_ZJ(QWidget* Owner)
    : TFrameRegBase(Owner)
    , ui(std::make_unique<Ui::TframeBaseInfo_ZJ>())
{
    ui->setupUi(this);
    basesupport::DecorateFrame(this, ui->imgLogo, 0);
    basesupport::RefusePaste(ui->edtPassWord);
}

TframeBaseInfo_ZJ::~TframeBaseInfo_ZJ() = default;

bool TframeBaseInfo_ZJ::ValidateInput()
{
    const TZjBaseInfo input{ui->edtName->text(), ui->edtPassWord->text()};
    if (const auto failure = CheckZjBaseInfo(input)) {
        ShowCheckFailure(*failure);
        return false;
    }
    return true;
}

bool TframeBaseInfo_ZJ::SaveInfo()
{
    return basesupport::GuardSave("TframeBaseInfo_ZJ.SaveInfo", m_entry, [&] {
        // kept: the user name is remembered as typed.
        const QString userName = ui->edtName->text();
        TNewCompanyEntry::THooks hooks;
        hooks.afterNotice = [userName](const std::shared_ptr<IKjywrInfo>& company) {
            if (const auto config = GetUserConfig())
                config->WriteString(QStringLiteral("NetTaxSystemUserName"), QString::number(company->GetId()),
                                    userName);
        };
        return m_entry.Save(
            NewCompanyReceiver(),
            [&]() -> std::optional<TRegistration> {
                if (!ValidateInput())
                    return std::nullopt;
                TRegistration registration;
                registration.values = {{TRegField::Password, ui->edtPassWord->text()},
                                       {TRegField::Account, ui->edtName->text()}};
                registration.netMode = 1;
                registration.kind = 2;
                return registration;
            },
            basesupport::LockInputsOnRegistration(this, hooks));
    });
}

QWidget* TframeBaseInfo_ZJ::FirstField() const
{
    return ui->edtName;
}
