#include "host/services/store/TCompanyFlow.h"

#include "host/services/TDebugger.h"
#include "host/services/TGlobalAccess.h"
#include "host/services/config/TSysConfig.h"
#include "host/services/config/TUserConfig.h"
#include "host/services/identity/TIdentityVerification.h"
#include "host/services/store/TCZYManager.h"
#include "host/services/store/TKPRXCompanyManager.h"
#include "host/services/store/TKPRXInfos.h"
#include "host/services/store/TKPRXManager.h"
#include "host/services/store/TKjywrInfoManager.h"
#include "host/services/store/TPlatformManager.h"
#include "host/services/store/TSHCAManager.h"

#include "shell/intf/TaxpayerIdRule.h"
#include "shell/intf/f_KjywrIntf.h"
#include "shell/intf/f_SHCAMgrIntf.h"

#include <exception>

namespace {

bool isShanghai(const QString& region)
{
    return region == QLatin1String("31") || region == QLatin1String("3100");
}

// The host clears the PIN it handed over once the check is done: it is not kept.
struct TPinScope
{
    std::shared_ptr<TKPRXCheckHandler> handler;
    TPinScope(const TPinScope&) = delete;
    TPinScope& operator=(const TPinScope&) = delete;
    explicit TPinScope(std::shared_ptr<TKPRXCheckHandler> h)
        : handler(std::move(h))
    {
    }
    ~TPinScope() { handler->SetPin(QString()); }
};

// The company being checked is the current one for the checks' time, as it is when the module
// checks it itself: the certificate check reads its account and files the remember choice under
// its id. The certificate manager takes it too; the company current before comes back afterwards.
struct TCheckedCompanyScope
{
    std::shared_ptr<TGlobalAccess> access;
    std::shared_ptr<TSHCAManager> certificates;
    std::shared_ptr<IKjywrInfo> before;
    TCheckedCompanyScope(const TCheckedCompanyScope&) = delete;
    TCheckedCompanyScope& operator=(const TCheckedCompanyScope&) = delete;
    TCheckedCompanyScope(std::shared_ptr<TGlobalAccess> a, std::shared_ptr<TSHCAManager> c,
                         const std::shared_ptr<IKjywrInfo>& company)
        : access(std::move(a))
        , certificates(std::move(c))
        , before(access->GetCurrentCompany())
    {
        access->SetCurrentCompany(company);
        if (certificates)
            certificates->SetCompanyUnderCheck(company);
    }
    ~TCheckedCompanyScope()
    {
        if (certificates)
            certificates->SetCompanyUnderCheck(nullptr);
        access->SetCurrentCompany(before);
    }
};

} // namespace

TCompanyFlow::TCompanyFlow(TPartners partners)
    : p_(std::move(partners))
{
}

bool TCompanyFlow::fail(const QString& message)
{
    failure_ = message;
    log(QStringLiteral("company flow failed: ") + message);
    return false;
}

void TCompanyFlow::log(const QString& line)
{
    if (p_.debugger)
        p_.debugger->WriteHostLine(line);
}

bool TCompanyFlow::Run(const std::shared_ptr<IMessageService>& MsgService)
{
    try {
        if (auto mode = reinterpret_cast<TModeCallbackProc>(p_.companies->ModeCallback()))
            mode(0);
        else
            log(QStringLiteral("company flow: no mode callback registered, passed over"));

        std::shared_ptr<IKjywrInfos> all;
        if (p_.records->LoadKjywrInfos(all, QString(), 1) != 0)
            return fail(QStringLiteral("读取企业信息失败：") + p_.records->lastError());

        std::shared_ptr<IKjywrInfo> company;
        if (all->Count() == 0) {
            company = registerFirstCompany();
            if (!company)
                return false;
        } else {
            if (!logIn())
                return false;
            company = choose(all);
            if (!company || !finishRegistration(company))
                return false;
        }
        if (!checks(company))
            return false;
        return enter(company, MsgService);
    } catch (const std::exception& e) {
        return fail(QStringLiteral("企业流程异常：") + QString::fromUtf8(e.what()));
    }
}

std::shared_ptr<IKjywrInfo> TCompanyFlow::registerFirstCompany()
{
    if (auto welcome = std::dynamic_pointer_cast<IWelcomeView>(p_.companies->View(TCompanyView::Welcome)))
        welcome->ShowWelcome();
    else
        log(QStringLiteral("company flow: no welcome view registered, passed over"));

    auto registe = std::dynamic_pointer_cast<IRegisteView>(p_.companies->View(TCompanyView::Registe));
    if (!registe) {
        log(QStringLiteral("company flow: no registration view registered, passed over"));
        fail(QStringLiteral("尚无企业，且注册企业的窗口尚未提供，无法进入企业。"));
        return nullptr;
    }
    std::shared_ptr<IKjywrInfo> company;
    const qint32 answer = registe->ShowRegiste(nullptr, company);
    if (answer == 3) {
        fail(QStringLiteral("企业注册已取消。"));
        return nullptr;
    }
    if (answer != 0 || !company || !registrationFinished(company)) {
        fail(QStringLiteral("企业注册未完成。"));
        return nullptr;
    }
    return company;
}

bool TCompanyFlow::registrationFinished(const std::shared_ptr<IKjywrInfo>& company)
{
    const qint32 open = p_.records->GetRegistrationOpen(company);
    if (open < 0)
        log(QStringLiteral("company flow: the registration state cannot be read: ") + p_.records->lastError());
    return open == 0;
}

bool TCompanyFlow::finishRegistration(const std::shared_ptr<IKjywrInfo>& company)
{
    const qint32 open = p_.records->GetRegistrationOpen(company);
    if (open < 0)
        return fail(QStringLiteral("读取企业注册状态失败：") + p_.records->lastError());
    if (open == 0)
        return true;
    log(QStringLiteral("company flow: the registration of %1 did not finish, the wizard's remaining steps run")
            .arg(company->GetNsrsbh()));
    auto registe = std::dynamic_pointer_cast<IRegisteView>(p_.companies->View(TCompanyView::Registe));
    if (!registe) {
        log(QStringLiteral("company flow: no registration view registered to finish the registration"));
        return fail(QStringLiteral("企业的注册尚未完成，且注册企业的窗口尚未提供，无法进入企业。"));
    }
    // The steps run with the company current, as when it was registered (the wizard goes on
    // with the open registration of the current company); it is entered only once they were all
    // saved, and the company current before comes back otherwise.
    const auto previous = p_.access->GetCurrentCompany();
    p_.access->SetCurrentCompany(company);
    std::shared_ptr<IKjywrInfo> registered;
    const qint32 answer = registe->ShowRegiste(nullptr, registered);
    const bool finished =
        answer == 0 && registered && registered->GetId() == company->GetId() && registrationFinished(company);
    if (!finished) {
        p_.access->SetCurrentCompany(previous);
        return fail(answer == 3 ? QStringLiteral("企业注册已取消。") : QStringLiteral("企业注册未完成。"));
    }
    return true;
}

bool TCompanyFlow::logIn()
{
    const bool password = p_.officers->IsLoginPasswordEnabled();
    if (!password && !(p_.identity && p_.identity->LoginModeAsksForViewer()))
        return true;
    auto viewer = std::dynamic_pointer_cast<ILoginViewer>(p_.companies->View(TCompanyView::Login));
    if (!viewer) {
        if (password) {
            log(QStringLiteral("company flow: no log-in viewer registered while the log-in password is on"));
            return fail(QStringLiteral("本机已启用登录密码，但登录窗口尚未提供，无法登录。"));
        }
        log(QStringLiteral("company flow: no log-in viewer registered while log-in mode %1 is set")
                .arg(p_.identity->GetLoginMode()));
        return fail(QStringLiteral("本机已设置实名登录，但登录窗口尚未提供，无法登录。"));
    }
    if (!viewer->ShowLongin(QString()))
        return fail(QStringLiteral("未登录。"));
    return true;
}

std::shared_ptr<IKjywrInfo> TCompanyFlow::choose(const std::shared_ptr<IKjywrInfos>& all)
{
    const auto platform = p_.access->PlatformManager();
    QString nsrsbh = platform->GetStartParam(QStringLiteral("nsrsbh")).trimmed();
    if (nsrsbh.isEmpty())
        nsrsbh = platform->GetStartParam(QStringLiteral("QYSBH")).trimmed();

    if (!nsrsbh.isEmpty()) {
        // What another program hands over is looked up, and shown, only in the form registration
        // accepts.
        if (!taxpayerid::IsValid(nsrsbh)) {
            log(QStringLiteral("company flow: the taxpayer id of the start parameters is refused (%1 characters)")
                    .arg(nsrsbh.size()));
            fail(QStringLiteral(
                "外部程序传入的纳税人识别号格式不正确（只能由数字或字母组成，且不超过20位），未进入企业。"));
            return nullptr;
        }
        std::shared_ptr<IKjywrInfos> matches;
        if (p_.records->LoadKjywrInfos(matches, nsrsbh, 1) != 0) {
            fail(QStringLiteral("读取企业信息失败：") + p_.records->lastError());
            return nullptr;
        }
        if (matches->Count() == 0) {
            fail(QStringLiteral("未找到纳税人识别号为%1的企业。").arg(nsrsbh));
            return nullptr;
        }
        if (matches->Count() == 1)
            return matches->GetItem(0);
        bool departments = true;
        for (qint32 i = 0; i < matches->Count(); ++i)
            departments = departments && matches->GetItem(i)->GetBranchStatus() == 1;
        std::shared_ptr<IKjywrInfo> chosen;
        if (departments) {
            if (auto picker = std::dynamic_pointer_cast<ISelectBMView>(p_.companies->View(TCompanyView::SelectBM)))
                chosen = picker->Select(matches);
            else {
                log(QStringLiteral("company flow: no department picker registered, the first department is taken"));
                chosen = matches->GetItem(0);
            }
        } else if (auto picker =
                       std::dynamic_pointer_cast<ISelectQYXXView>(p_.companies->View(TCompanyView::SelectQYXX))) {
            chosen = picker->Pick(matches);
        } else {
            log(QStringLiteral("company flow: no company picker registered, the first company is taken"));
            chosen = matches->GetItem(0);
        }
        if (!chosen)
            fail(QStringLiteral("未选择企业。"));
        return chosen;
    }

    if (all->Count() > 1 || p_.access->SysConfig()->IsMultiCompanyManage()) {
        auto view = std::dynamic_pointer_cast<ICompanyMgrView>(p_.companies->View(TCompanyView::CompanyMgr));
        if (!view) {
            log(QStringLiteral("company flow: no company view registered, the first company is taken"));
            return all->GetItem(0);
        }
        // The view answers none when it is closed, and also when the user enters the company in
        // use once more (a password reset on the way may have made it current): only an enter
        // click writes its moment under XNCJ/ClickEnter, and then that company stays entered.
        const auto config = p_.access->UserConfig();
        const auto enterClick = [&config] {
            return config ? config->ReadString(QStringLiteral("XNCJ"), QStringLiteral("ClickEnter"), QString())
                          : QString();
        };
        const QString clickBefore = enterClick();
        auto chosen = view->Select(all);
        if (!chosen && enterClick() != clickBefore) {
            if (const auto current = p_.access->GetCurrentCompany()) {
                for (qint32 i = 0; i < all->Count() && !chosen; ++i) {
                    if (all->GetItem(i)->GetId() == current->GetId())
                        chosen = all->GetItem(i);
                }
                if (chosen)
                    log(QStringLiteral("company flow: the company in use stays entered"));
            }
        }
        if (!chosen)
            fail(QStringLiteral("未选择企业。"));
        return chosen;
    }
    return all->GetItem(0);
}

bool TCompanyFlow::checks(const std::shared_ptr<IKjywrInfo>& company)
{
    // A company registered in media mode has no certificate and no online identity to check.
    if (company->GetRegisterMode() == 0)
        return true;
    const auto handler = p_.system->CheckHandler();
    const TCheckedCompanyScope checkedScope(p_.access, p_.certificates, company);
    if (p_.access->SysConfig()->IsCACheckEnabled()) {
        const TMethod ca = handler->CACheckCallback();
        if (!ca.isAssigned()) {
            log(QStringLiteral("company flow: no certificate check registered, passed over"));
        } else {
            TPinScope pinScope(handler);
            if (isShanghai(p_.access->PlatformManager()->GetRegionCode())) {
                auto input = std::dynamic_pointer_cast<IPrivateKeyInputView>(p_.certificates->PrivateKeyInputView());
                if (input) {
                    // The view shows the remembered PIN when the user chose to remember it for
                    // this company.
                    QString pin;
                    if (p_.certificates->IsRememberPassword())
                        pin = p_.certificates->GetSavedPassword();
                    // A cancelled prompt ends the entry: the check would only ask again.
                    if (input->ShowViewer(company, pin) != 0)
                        return fail(QStringLiteral("未输入CA证书密码，无法进入企业。"));
                    handler->SetPin(pin);
                } else {
                    log(QStringLiteral("company flow: no private-key input view registered, the module asks itself"));
                }
            }
            if (!reinterpret_cast<TCACheckProc>(ca.Code)(ca.Data, true))
                return fail(QStringLiteral("CA证书校验未通过，无法进入企业。"));
        }
    }
    const TMethod identity = handler->IdentityCheckCallback();
    if (!identity.isAssigned()) {
        log(QStringLiteral("company flow: no identity check registered, passed over"));
        return true;
    }
    if (!reinterpret_cast<TIdentityCheckProc>(identity.Code)(identity.Data, company))
        return fail(QStringLiteral("身份校验未通过，无法进入企业。"));
    return true;
}

bool TCompanyFlow::enter(const std::shared_ptr<IKjywrInfo>& company, const std::shared_ptr<IMessageService>& MsgService)
{
    if (!p_.companies->SwitchCompany(company, MsgService))
        return fail(p_.companies->GetLastError()->GetMessage());
    log(QStringLiteral("company flow: entered %1 (%2)").arg(company->GetName(), company->GetNsrsbh()));

    if (p_.officers->GetOfficerName().isEmpty()) {
        if (auto officer =
                std::dynamic_pointer_cast<ICZYDataCollectView>(p_.companies->View(TCompanyView::CZYDataCollect)))
            officer->Collect();
        else
            log(QStringLiteral("company flow: no officer view registered, passed over"));
    }
    if (company->GetBranchStatus() == 1 && company->GetBranchNo().trimmed().isEmpty()) {
        if (auto branch = std::dynamic_pointer_cast<IBranchSetView>(p_.companies->View(TCompanyView::BranchSet)))
            branch->BranchSet(company);
        else
            log(QStringLiteral("company flow: no department view registered, passed over"));
    }
    return true;
}
