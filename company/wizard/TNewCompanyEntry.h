#pragma once

#include "company/wizard/CompanyRegistration.h"

#include <functional>
#include <memory>
#include <optional>

class IKjywrInfo;
class INewCompanyReceiver;

// The save of a base-info step: register the company once, then enter it. Entering: the host's
// current-company record takes over the new company, the step's follow-ups run, the wizard hears
// of the company, and the host's company manager switches to it. When the switch fails the
// current-company record is put back and the step stays; the next save only enters the company
// registered before, it never registers a second one.
class TNewCompanyEntry
{
public:
    struct THooks
    {
        // After the current-company record took the company over, before the wizard hears of it.
        std::function<void(const std::shared_ptr<IKjywrInfo>&)> beforeNotice;
        // After the wizard heard of it.
        std::function<void(const std::shared_ptr<IKjywrInfo>&)> afterNotice;
        // Once the company is current.
        std::function<void(const std::shared_ptr<IKjywrInfo>&)> afterEntered;
    };
    // What to register: the step's checked data, or nothing when a check failed (it has shown
    // its message).
    using TCheckedRegistration = std::function<std::optional<TRegistration>()>;

    TNewCompanyEntry() = default;

    // True once the company is registered and current. The hooks before and after the notice run
    // once per company; afterEntered once it is entered.
    bool Save(INewCompanyReceiver* Receiver, const TCheckedRegistration& Checked, const THooks& Hooks);

    std::shared_ptr<IKjywrInfo> Company() const { return m_company; }
    std::shared_ptr<IKPRXRegInfo> Record() const { return m_record; }
    bool Registered() const { return m_company != nullptr; }
    bool Entered() const { return m_entered; }

private:
    bool Enter(INewCompanyReceiver* Receiver, const THooks& Hooks);

    std::shared_ptr<IKjywrInfo> m_company;
    std::shared_ptr<IKPRXRegInfo> m_record;
    bool m_told = false;
    bool m_entered = false;
};
