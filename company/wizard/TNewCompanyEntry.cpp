#include "company/wizard/TNewCompanyEntry.h"

#include "company/wizard/INewCompanyReceiver.h"

#include "shell/HostAccess.h"
#include "shell/TraceLog.h"
#include "shell/intf/HostIntf.h"

namespace {

void showMessage(const QString& text)
{
    if (const auto ui = GetUIService())
        ui->ShowMessage(text, 0);
}

// The host's current-company record as it was, put back unless the switch succeeded.
class TCurrentCompanyKeeper
{
public:
    TCurrentCompanyKeeper()
        : m_current(GetCurrentCompany())
    {
        if (!m_current)
            return;
        if (const auto access = GetGlobalAccess())
            m_saved = access->NewKjywrInfo();
        if (m_saved)
            m_saved->Assign(m_current);
    }
    ~TCurrentCompanyKeeper()
    {
        if (m_keep || !m_current || !m_saved)
            return;
        try {
            m_current->Assign(m_saved);
        } catch (...) {
            LogError(QStringLiteral("[TNewCompanyEntry.Enter]当前企业信息未能恢复"));
        }
    }
    // False when there is no record, or no copy to put it back from: then it is left as it is.
    bool canTakeOver() const { return m_current && m_saved; }
    const std::shared_ptr<IKjywrInfo>& current() const { return m_current; }
    void keep() { m_keep = true; }

private:
    std::shared_ptr<IKjywrInfo> m_current;
    std::shared_ptr<IKjywrInfo> m_saved;
    bool m_keep = false;
};

} // namespace

bool TNewCompanyEntry::Save(INewCompanyReceiver* Receiver, const TCheckedRegistration& Checked, const THooks& Hooks)
{
    if (m_entered)
        return true;
    if (!m_company) {
        const std::optional<TRegistration> registration = Checked();
        if (!registration)
            return false;
        TRegistrationOutcome outcome = RegisterNewCompany(*registration);
        m_record = outcome.record;
        if (!outcome)
            return false;
        m_company = outcome.company;
    }
    return Enter(Receiver, Hooks);
}

bool TNewCompanyEntry::Enter(INewCompanyReceiver* Receiver, const THooks& Hooks)
{
    TCurrentCompanyKeeper keeper;
    if (keeper.canTakeOver())
        keeper.current()->Assign(m_company);
    if (!m_told) {
        if (Hooks.beforeNotice)
            Hooks.beforeNotice(m_company);
        if (Receiver)
            Receiver->NewCompany(m_company);
        if (Hooks.afterNotice)
            Hooks.afterNotice(m_company);
        m_told = true;
    }
    const auto companies = GetKPRXCompanyManager();
    if (!companies) {
        showMessage(QStringLiteral("无法连接主程序的企业管理服务，未能进入新注册的企业。"));
        return false;
    }
    const auto ui = GetUIService();
    if (!companies->SwitchCompany(m_company, ui ? ui->GetMessageService() : nullptr)) {
        const auto error = companies->GetLastError();
        const QString text = error ? error->GetMessage() : QString();
        showMessage(text.isEmpty() ? QStringLiteral("未能进入新注册的企业。") : text);
        return false;
    }
    keeper.keep();
    m_entered = true;
    if (Hooks.afterEntered)
        Hooks.afterEntered(m_company);
    return true;
}
