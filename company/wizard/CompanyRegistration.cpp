#include "company/wizard/CompanyRegistration.h"

#include "platform/Gbk.h"
#include "shell/HostAccess.h"
#include "shell/intf/HostIntf.h"

namespace {

void setValue(IKPRXRegInfo& record, const TRegValue& value)
{
    const QString trimmed = gbk::trim(value.value);
    switch (value.field) {
    case TRegField::Nsrsbh:
        record.SetNsrsbh(trimmed);
        break;
    case TRegField::Name:
        record.SetName(trimmed);
        break;
    case TRegField::Password:
        record.SetPassword(trimmed);
        break;
    case TRegField::Account:
        record.SetAccount(trimmed);
        break;
    }
}

void showMessage(const QString& text)
{
    if (const auto ui = GetUIService())
        ui->ShowMessage(text, 0);
}

TRegistrationOutcome refused(TRegistrationOutcome outcome, const QString& text)
{
    outcome.company.reset();
    outcome.errorText = text;
    showMessage(text);
    return outcome;
}

} // namespace

TRegistrationOutcome RegisterNewCompany(const TRegistration& registration)
{
    TRegistrationOutcome outcome;
    const auto companies = GetKPRXCompanyManager();
    if (!companies)
        return refused(outcome, QStringLiteral("无法连接主程序的企业管理服务，企业未注册。"));
    outcome.record = companies->NewRegInfo();
    if (!outcome.record)
        return refused(outcome, QStringLiteral("主程序未能提供企业注册信息，企业未注册。"));
    for (const TRegValue& value : registration.values)
        setValue(*outcome.record, value);
    outcome.record->SetNetMode(registration.netMode);
    outcome.record->SetKind(registration.kind);

    const auto ui = GetUIService();
    outcome.company = companies->RegisterCompany(outcome.record, ui ? ui->GetMessageService() : nullptr);
    if (outcome.company)
        return outcome;
    const auto error = companies->GetLastError();
    QString text = error ? error->GetMessage() : QString();
    if (text.isEmpty())
        text = QStringLiteral("企业注册失败。");
    return refused(outcome, text);
}
