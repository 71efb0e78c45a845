#include "host/services/store/TKPRXManager.h"

#include "host/services/TDebugger.h"
#include "host/services/TErrorInfo.h"
#include "host/services/TGlobalAccess.h"
#include "host/services/store/TKPRXCompanyManager.h"
#include "host/services/store/TKPRXInfos.h"
#include "host/services/store/TKjywrInfo.h"

#include "shell/intf/f_DebugIntf.h"
#include "shell/intf/f_KPRXCompanyMgrIntf.h"

TKPRXManager::TKPRXManager(std::weak_ptr<TGlobalAccess> access, std::shared_ptr<TKPRXCompanyManager> companies,
                           std::shared_ptr<IDebugger> debugger)
    : access_(std::move(access))
    , companies_(std::move(companies))
    , debugger_(std::move(debugger))
    , error_(std::make_shared<TErrorInfo>())
    , companyInfo_(std::make_shared<TKPRXCompanyInfo>())
    , checkHandler_(std::make_shared<TKPRXCheckHandler>())
{
}

TKPRXManager::~TKPRXManager() = default;

void TKPRXManager::record(const QString& call)
{
    std::lock_guard guard(lock_);
    calls_ << call;
}

// A failing code leaves its message in Msg and GetLastError; 0 clears both.
qint32 TKPRXManager::answer(qint32 code, const QString& message, QString& Msg)
{
    if (code == 0) {
        error_->SetError(0, QString());
        Msg.clear();
        return 0;
    }
    Msg = message.isEmpty() ? QStringLiteral("操作失败。") : message;
    error_->SetError(code, Msg);
    if (debugger_)
        debugger_->LogError(QStringLiteral("[TKPRXManager] ") + Msg, QString(), code);
    return code;
}

std::shared_ptr<IErrorInfo> TKPRXManager::GetLastError()
{
    return error_;
}

qint32 TKPRXManager::InitGlobalVars(QString& Msg, void* Reserved)
{
    Q_UNUSED(Reserved);
    record(QStringLiteral("InitGlobalVars"));
    auto access = access_.lock();
    if (!access || !access->GetCurrentCompany())
        return answer(-1, QStringLiteral("未进入企业，无法初始化全局变量。"), Msg);
    return answer(0, QString(), Msg);
}

std::shared_ptr<IKPRXCompanyInfo> TKPRXManager::GetCompanyInfo(void* Reserved)
{
    Q_UNUSED(Reserved);
    return companyInfo_;
}

qint32 TKPRXManager::InitBaseInfo(QString& Msg, const std::shared_ptr<IMessageService>& MsgService)
{
    Q_UNUSED(MsgService);
    record(QStringLiteral("InitBaseInfo"));
    std::unique_lock guard(lock_);
    const qint32 code = baseInfoCode_;
    const QString message = baseInfoMessage_;
    guard.unlock();
    return answer(code, message, Msg);
}

qint32 TKPRXManager::AfterLogIn(QString& Msg, const std::shared_ptr<IMessageService>& MsgService)
{
    Q_UNUSED(MsgService);
    record(QStringLiteral("AfterLogIn"));
    std::unique_lock guard(lock_);
    const qint32 code = afterLogInCode_;
    const QString message = afterLogInMessage_;
    guard.unlock();
    return answer(code, message, Msg);
}

qint32 TKPRXManager::VerifyIdentity(const std::shared_ptr<IKjywrInfo>& Company, QString& Msg,
                                    const std::shared_ptr<IMessageService>& MsgService)
{
    Q_UNUSED(MsgService);
    record(QStringLiteral("VerifyIdentity %1").arg(Company ? Company->GetId() : 0));
    if (!Company)
        return answer(-1, QStringLiteral("未指定要验证身份的企业。"), Msg);
    std::unique_lock guard(lock_);
    const qint32 code = identityCode_;
    const QString message = identityMessage_.isEmpty() ? QStringLiteral("身份验证未通过。") : identityMessage_;
    guard.unlock();
    return answer(code, message, Msg);
}

bool TKPRXManager::RegisterThirdPartCompany(const std::shared_ptr<IKPRXCompanyInfo>& Info,
                                            const std::shared_ptr<IMessageService>& MsgService, qint32 Flag)
{
    auto info = std::dynamic_pointer_cast<TKPRXCompanyInfo>(Info);
    const QString nsrsbh = info ? info->Nsrsbh() : QString();
    record(QStringLiteral("RegisterThirdPartCompany %1 %2").arg(nsrsbh).arg(Flag));
    QString msg;
    if (!info) {
        answer(-1, QStringLiteral("第三方调用未提供企业信息。"), msg);
        return false;
    }
    // The outside program may name a company the host has already: nothing to register.
    std::shared_ptr<IKjywrInfo> company;
    const auto known = companies_->GetKjywrInfos();
    for (qint32 i = 0; known && !nsrsbh.isEmpty() && i < known->Count() && !company; ++i) {
        if (known->GetItem(i)->GetNsrsbh() == nsrsbh)
            company = known->GetItem(i);
    }
    if (!company) {
        QString message;
        company = companies_->Register(nsrsbh, info->Name(), QString(), 0, message);
        if (!company) {
            answer(-1, message, msg);
            return false;
        }
    }
    // The company the outside program named is the one it works in.
    if (!companies_->SwitchCompany(company, MsgService)) {
        answer(-1, companies_->GetLastError()->GetMessage(), msg);
        return false;
    }
    // The officer's data are collected while the company is registered, through the module's view.
    if (auto officer = std::dynamic_pointer_cast<ICZYDataCollectView>(companies_->View(TCompanyView::CZYDataCollect)))
        officer->Collect();
    else if (auto debugger = std::dynamic_pointer_cast<TDebugger>(debugger_))
        debugger->WriteHostLine(QStringLiteral("RegisterThirdPartCompany: no officer view registered, passed over"));
    return answer(0, QString(), msg) == 0;
}

bool TKPRXManager::EnterCompany(const std::shared_ptr<IKjywrInfo>& Company, bool LoggedIn,
                                const std::shared_ptr<IMessageService>& MsgService, const TMethod& Callback)
{
    QString refusal;
    std::function<void(const std::shared_ptr<IKjywrInfo>&)> observer;
    {
        std::lock_guard guard(lock_);
        calls_ << QStringLiteral("EnterCompany %1 %2").arg(Company ? Company->GetId() : 0).arg(LoggedIn ? 1 : 0);
        enterCallback_ = Callback;
        refusal = enterRefusal_;
        observer = enterObserver_;
    }
    if (observer)
        observer(Company);
    QString msg;
    if (!refusal.isEmpty()) {
        answer(-1, refusal, msg);
        return false;
    }
    if (!companies_->SwitchCompany(Company, MsgService)) {
        answer(-1, companies_->GetLastError()->GetMessage(), msg);
        return false;
    }
    return answer(0, QString(), msg) == 0;
}

std::shared_ptr<IKPRXCheckHandler> TKPRXManager::GetCheckHandler()
{
    return checkHandler_;
}

std::shared_ptr<IKPRXTicketInfo> TKPRXManager::NewTicketInfo()
{
    return std::make_shared<TKPRXTicketInfo>();
}

void TKPRXManager::CompaniesChanged()
{
    record(QStringLiteral("CompaniesChanged"));
}

bool TKPRXManager::IsChannelVisible()
{
    std::lock_guard guard(lock_);
    return channelVisible_;
}

bool TKPRXManager::CheckCompany(const std::shared_ptr<IKjywrInfo>& Company, QString& Msg)
{
    record(QStringLiteral("CheckCompany %1").arg(Company ? Company->GetId() : 0));
    QString message;
    if (!companies_->StoredRecord(Company, message))
        return answer(-1, message, Msg) == 0;
    return answer(0, QString(), Msg) == 0;
}

bool TKPRXManager::InitCompany(const std::shared_ptr<IKjywrInfo>& Company)
{
    record(QStringLiteral("InitCompany %1").arg(Company ? Company->GetId() : 0));
    return Company != nullptr;
}

void TKPRXManager::SetChannelVisible(bool visible)
{
    std::lock_guard guard(lock_);
    channelVisible_ = visible;
}

void TKPRXManager::SetIdentityResult(qint32 code, const QString& message)
{
    std::lock_guard guard(lock_);
    identityCode_ = code;
    identityMessage_ = message;
}

void TKPRXManager::SetInitBaseInfoResult(qint32 code, const QString& message)
{
    std::lock_guard guard(lock_);
    baseInfoCode_ = code;
    baseInfoMessage_ = message;
}

void TKPRXManager::SetAfterLogInResult(qint32 code, const QString& message)
{
    std::lock_guard guard(lock_);
    afterLogInCode_ = code;
    afterLogInMessage_ = message;
}

void TKPRXManager::SetEnterRefusal(const QString& message)
{
    std::lock_guard guard(lock_);
    enterRefusal_ = message;
}

TMethod TKPRXManager::EnterCallback() const
{
    std::lock_guard guard(lock_);
    return enterCallback_;
}

void TKPRXManager::SetEnterObserver(std::function<void(const std::shared_ptr<IKjywrInfo>&)> observer)
{
    std::lock_guard guard(lock_);
    enterObserver_ = std::move(observer);
}

QStringList TKPRXManager::Calls() const
{
    std::lock_guard guard(lock_);
    return calls_;
}

void TKPRXManager::ClearCalls()
{
    std::lock_guard guard(lock_);
    calls_.clear();
}
