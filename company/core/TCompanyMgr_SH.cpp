#include "company/core/TCompanyMgr_SH.h"

#include "company/core/ICompanyDialogs.h"
#include "company/core/IRegisteWizard.h"

#include "shell/Exception.h"
#include "shell/HostAccess.h"
#include "shell/MainFrameMessages.h"
#include "shell/TraceLog.h"
#include "shell/intf/TessalibIntf.h"

#include "platform/TClock.h"

namespace {

template <class T>
std::shared_ptr<T> need(std::shared_ptr<T> intf, const QString& what)
{
    if (!intf)
        throw Exception(QStringLiteral("%1不可用。").arg(what));
    return intf;
}

// The splash shows Text while the scope runs, and is closed on every way out.
class TSplashScope
{
public:
    explicit TSplashScope(const QString& text) { SplashStatus(text); }
    ~TSplashScope()
    {
        try {
            CloseSplash();
        } catch (...) {
        }
    }
    TSplashScope(const TSplashScope&) = delete;
    TSplashScope& operator=(const TSplashScope&) = delete;
};

} // namespace

void TCompanyMgr_SH::InitRegisteStepUI(IRegisteWizard& Wizard)
{
    AddRegionSteps(Wizard, TRegisteFrame::TframeBaseInfo_SH);
}

bool TCompanyMgr_SH::DoIdentityCheck(const std::shared_ptr<IKjywrInfo>& Company)
{
    TTraceScope trace("TCompanyMgr_SH.DoIdentityCheck");
    try {
        auto manager = need(GetKPRXManager(), QStringLiteral("主机的系统管理服务"));
        auto certificates = need(GetSHCAManager(), QStringLiteral("主机的上海CA管理服务"));
        bool passed = false;
        {
            TSplashScope splash(QStringLiteral("正在进行身份校验，请稍后..."));
            QString msg;
            passed = manager->VerifyIdentity(Company, msg, GetUIService()->GetMessageService()) == 0;
        }
        certificates->SetIdentityChecked(passed);
        if (passed) {
            const auto current = GetCurrentCompany();
            if (current && current->GetRegisterMode() == 1)
                certificates->SetCertAccount(certificates->GetCertAccount());
        } else {
            ShowResultObject(QStringLiteral("验证失败"), manager->GetLastError(), QStringLiteral("关闭"));
        }
        return passed;
    } catch (const std::exception& e) {
        Failed("TCompanyMgr_SH.DoIdentityCheck", ExceptionMessage(e), false);
    }
    return false;
}

bool TCompanyMgr_SH::DoCACheck(bool AllowRetry)
{
    TTraceScope trace("TCompanyMgr_SH.DoCACheck");
    try {
        SetCACheckTime(0);
        // On the boot clock: a wall clock set back while the prompt is open changes nothing.
        const qint64 start = platform::Clock()->BootMs();
        auto certificates = need(GetSHCAManager(), QStringLiteral("主机的上海CA管理服务"));
        ICompanyDialogs& dialogs = CompanyDialogs();
        const auto current = GetCurrentCompany();
        const QString account = current ? current->GetAccount() : QString();
        QString pin = CheckHandler()->GetPin();
        if (pin.isEmpty()) {
            const bool asked = certificates->IsRememberPassword()
                ? dialogs.InputPrivateKeyPassword(pin, account, true, true, QStringLiteral("确认密码"))
                : dialogs.InputPrivateKeyPassword(pin, account, true, false, QString());
            if (!asked)
                return false;
        }
        for (;;) {
            qint32 answer = 0;
            {
                TSplashScope splash(QStringLiteral("正在进行CA验证，请稍后..."));
                answer = certificates->VerifyPin(pin);
            }
            if (answer == 0)
                break;
            switch (certificates->GetLastErrorCode()) {
            case CodeNoCertificate:
            case CodeNoPinSet:
            case CodeWrongCompany:
                dialogs.ShowCAErrorDialog(0);
                return false;
            case CodeWrongPin:
            case CodeWrongPinToo:
                dialogs.ShowCAErrorDialog(1);
                if (!AllowRetry || !dialogs.InputPrivateKeyPassword(pin, account, true, false, QString()))
                    return false;
                continue;
            case CodeNoDriver:
                dialogs.ShowNoDriverDialog();
                return false;
            case CodeLocked:
                GetUIService()->ShowMessage(
                    QStringLiteral("密码输入错误次数超限，当前CA已锁定，请至上海CA中心办理解锁业务。"), 0);
                return false;
            default:
                dialogs.ShowCAErrorDialog(2);
                return false;
            }
        }
        certificates->Reset();
        SetCACheckTime(platform::Clock()->BootMs() - start);
        need(GetUserConfig(), QStringLiteral("主机的用户配置服务"))
            ->WriteString(QStringLiteral("XNCJ"), QStringLiteral("caCheckTime"), QString::number(GetCACheckTime()));
        return true;
    } catch (const std::exception& e) {
        Failed("TCompanyMgr_SH.DoCACheck", ExceptionMessage(e), true);
    }
    return false;
}

bool TCompanyMgr_SH::AddCompany()
{
    return ShowAddCompanyForm("TCompanyMgr_SH.AddCompany", TNewCompanyForm::Tfrm_NewCompany_SH);
}
