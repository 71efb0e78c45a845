#include "company/core/TCompanyMgr.h"

#include "company/core/ICompanyDialogs.h"
#include "company/core/IRegisteWizard.h"
#include "company/core/TCompanyMgr_BJ.h"
#include "company/core/TCompanyMgr_SH.h"
#include "company/core/TCompanyMgr_STD.h"
#include "company/core/TCompanyMgr_ZJ.h"
#include "company/login/LocalPasswordNotice.h"

#include "company/exchange/ExchangeChecks.h"

#include "shell/Exception.h"
#include "shell/HostAccess.h"
#include "shell/ModuleLifetime.h"
#include "shell/ParamStrings.h"
#include "shell/ServiceLink.h"
#include "shell/TraceLog.h"
#include "shell/intf/TessalibIntf.h"
#include "ui/dialogs/FormTypes.h"

#include <QCoreApplication>

#include <exception>

namespace {

const QString INVALID_START_NSRSBH =
    QStringLiteral("外部程序传入的纳税人识别号格式不正确（只能由数字或字母组成，且不超过20位），未进入企业。");

const QString UNFINISHED_REGISTRATION = QStringLiteral("该企业的注册尚未完成，且无法继续注册向导，未进入企业。");
const QString UNREADABLE_REGISTRATION = QStringLiteral("无法读取企业的注册状态，未进入企业。");

TCompanyMgr* gCompanyManager = nullptr;
// Empty: the process's own arguments.
QStringList* gCommandLine = nullptr;

template <class T>
std::shared_ptr<T> need(std::shared_ptr<T> intf, const QString& what)
{
    if (!intf)
        throw Exception(QStringLiteral("%1不可用。").arg(what));
    return intf;
}

std::shared_ptr<IKPRXManager> kprxManager()
{
    return need(GetKPRXManager(), QStringLiteral("主机的系统管理服务"));
}

std::shared_ptr<IKjywrInfoManager> kjywrInfoManager()
{
    return need(GetKjywrInfoManager(), QStringLiteral("主机的企业信息管理服务"));
}

std::shared_ptr<ICZYManager> czyManager()
{
    return need(GetCZYManager(), QStringLiteral("主机的办税人员管理服务"));
}

std::shared_ptr<IMessageService> messageService()
{
    return need(GetUIService(), QStringLiteral("主机的界面服务"))->GetMessageService();
}

void showMessage(const QString& text)
{
    need(GetUIService(), QStringLiteral("主机的界面服务"))->ShowMessage(text, 0);
}

// "name(id); " per company, in list order.
QString companyLine(const QString& title, const std::shared_ptr<IKjywrInfos>& list)
{
    QString line = title;
    for (qint32 i = 0; list && i < list->Count(); ++i) {
        const auto company = list->GetItem(i);
        line += company->GetName() + QLatin1Char('(') + company->GetNsrsbh() + QStringLiteral("); ");
    }
    return line;
}

std::shared_ptr<IKjywrInfos> loadCompanies(const QString& nsrsbh, qint32 flag, qint32& result)
{
    auto manager = kjywrInfoManager();
    std::shared_ptr<IKjywrInfos> list = manager->NewKjywrInfos();
    result = manager->LoadKjywrInfos(list, nsrsbh, flag);
    return list;
}

// The splash is closed on every way out of the scope.
struct TCloseSplashOnExit
{
    TCloseSplashOnExit() = default;
    TCloseSplashOnExit(const TCloseSplashOnExit&) = delete;
    TCloseSplashOnExit& operator=(const TCloseSplashOnExit&) = delete;
    ~TCloseSplashOnExit()
    {
        try {
            CloseSplash();
        } catch (...) {
        }
    }
};

// The routines handed to the host with the manager as their data. Nothing may leave them.
bool caCheckProc(void* data, bool allowRetry)
{
    try {
        return data && static_cast<TCompanyMgr*>(data)->DoCACheck(allowRetry);
    } catch (const std::exception& e) {
        LogError(QStringLiteral("[TCompanyMgr.DoCACheck]") + ExceptionMessage(e));
    } catch (...) {
        LogError(QStringLiteral("[TCompanyMgr.DoCACheck]"));
    }
    return false;
}

bool identityCheckProc(void* data, const std::shared_ptr<IKjywrInfo>& company)
{
    try {
        return data && static_cast<TCompanyMgr*>(data)->DoIdentityCheck(company);
    } catch (const std::exception& e) {
        LogError(QStringLiteral("[TCompanyMgr.DoIdentityCheck]") + ExceptionMessage(e));
    } catch (...) {
        LogError(QStringLiteral("[TCompanyMgr.DoIdentityCheck]"));
    }
    return false;
}

void selectCompanyProc(void* data, const std::shared_ptr<IInterface>& companies, std::shared_ptr<IInterface>& selected)
{
    selected.reset();
    try {
        if (data)
            static_cast<TCompanyMgr*>(data)->SelectMutilCompany(companies, selected);
    } catch (...) {
        selected.reset();
        LogError(QStringLiteral("[TCompanyMgr.SelectMutilCompany]"));
    }
}

// Kept as the host's callbacks expect them: untyped addresses of the routines above.
void* procAddress(TCACheckProc proc)
{
    return reinterpret_cast<void*>(proc);
}
void* procAddress(TIdentityCheckProc proc)
{
    return reinterpret_cast<void*>(proc);
}
void* procAddress(TSelectCompanyProc proc)
{
    return reinterpret_cast<void*>(proc);
}

} // namespace

TCompanyMgr::TCompanyMgr(const QString& RegionCode)
    : m_errorInfo(NewErrorInfo())
    , m_regionCode(RegionCode)
{
    auto manager = kprxManager();
    m_companyInfo = need(manager->GetCompanyInfo(nullptr), QStringLiteral("主机的企业信息对象"));
    m_checkHandler = need(manager->GetCheckHandler(), QStringLiteral("主机的校验处理对象"));
    // The virtual checks of this object's own class run when the host calls them.
    m_checkHandler->SetCACheckCallback(procAddress(&caCheckProc), this);
    m_checkHandler->SetIdentityCheckCallback(procAddress(&identityCheckProc), this);
    m_companyInfo->SetSelectCallback(procAddress(&selectCompanyProc), this);
    kprxlogin::SetLocalPasswordListener(this, [this] { SetLocalPasswordVerified(); });
}

TCompanyMgr::~TCompanyMgr()
{
    kprxlogin::ClearLocalPasswordListener(this);
    try {
        m_checkHandler->SetCACheckCallback(nullptr, nullptr);
        m_checkHandler->SetIdentityCheckCallback(nullptr, nullptr);
        m_companyInfo->SetSelectCallback(nullptr, nullptr);
    } catch (...) {
        // The host objects are ours until here; a host that throws cannot be helped.
    }
}

void TCompanyMgr::Failed(const char* Tag, const QString& Message, bool Store)
{
    const QString text = QLatin1Char('[') + QLatin1String(Tag) + QLatin1Char(']') + Message;
    LogError(text);
    if (Store && m_errorInfo)
        m_errorInfo->SetError(-1, text);
}

QString TCompanyMgr::FetchNSRSBHByParam()
{
    bool given = false;
    return StartParamNsrsbh(given);
}

QString TCompanyMgr::StartParamNsrsbh(bool& Given)
{
    const QString nsrsbh =
        need(GetPlatformManager(), QStringLiteral("主机的平台服务"))->GetStartParam(QStringLiteral("nsrsbh"));
    Given = !nsrsbh.isEmpty();
    if (!Given || exchange::IsValidTaxpayerId(nsrsbh))
        return nsrsbh;
    // The id would go on into requests, file names and the database. The log gets its length only:
    // what another program hands over may be of any size.
    LogError(QStringLiteral("外部传入的NSRSBH格式不正确，不予使用（%1个字符）。").arg(nsrsbh.size()));
    CloseSplash();
    showMessage(INVALID_START_NSRSBH);
    return QString();
}

bool TCompanyMgr::LogIn()
{
    TTraceScope trace("TCompanyMgr.LogIn");
    try {
        QString nsrsbh;
        if (!DoBeforeLogIn(nsrsbh))
            return false;
        if (!DoLogIn(nsrsbh))
            return false;
        if (!DoAfterLogIn())
            return false;
        m_loggedIn = true;
        return true;
    } catch (const std::exception& e) {
        Failed("TCompanyMgr.LogIn", ExceptionMessage(e), false);
    }
    return false;
}

bool TCompanyMgr::DoBeforeLogIn(QString& Nsrsbh)
{
    TTraceScope trace("TCompanyMgr.DoBeforeLogIn");
    try {
        auto manager = kprxManager();
        QString msg;
        if (manager->InitBaseInfo(msg, messageService()) != 0) {
            if (m_errorInfo)
                m_errorInfo->SetError(1, QStringLiteral("初始化基础信息失败，请联系服务提供商。"));
            LogError(QStringLiteral("TCompanyMgr.DoBeforeLogIn ") + LastErrorText(*manager));
            return false;
        }
        if (GetGlobalAccess()->GetCallMode() == QLatin1String("1"))
            Nsrsbh = FetchNSRSBHByParam();
        return true;
    } catch (const std::exception& e) {
        Failed("TCompanyMgr.DoBeforeLogIn", ExceptionMessage(e), false);
    }
    return false;
}

bool TCompanyMgr::DoLogIn(const QString& Nsrsbh)
{
    TTraceScope trace("TCompanyMgr.DoLogIn");
    try {
        const QString mode = GetGlobalAccess()->GetCallMode();
        if (mode == QLatin1String("0"))
            return DoLogInByShortCut();
        if (mode == QLatin1String("1"))
            return DoLogInByThirdPart(Nsrsbh);
        LogError(QStringLiteral("*************TCompanyMgr.DoLogIn 调用方式异常【%1】*************").arg(mode));
    } catch (const std::exception& e) {
        Failed("TCompanyMgr.DoLogIn", ExceptionMessage(e), false);
    }
    return false;
}

bool TCompanyMgr::DoAfterLogIn()
{
    TTraceScope trace("TCompanyMgr.DoAfterLogIn");
    try {
        auto manager = kprxManager();
        QString msg;
        // A host that could not finish its log-in work has not logged the user in.
        if (manager->AfterLogIn(msg, messageService()) != 0) {
            const QString reason = msg.isEmpty() ? LastErrorText(*manager) : msg;
            showMessage(QStringLiteral("初始化失败\n") + reason);
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        Failed("TCompanyMgr.DoAfterLogIn", ExceptionMessage(e), false);
    }
    return false;
}

bool TCompanyMgr::DoLogInByShortCut()
{
    TTraceScope trace("TCompanyMgr.DoLogInByShortCut");
    bool result = false;
    try {
        const auto sysConfig = need(GetSysConfig(), QStringLiteral("主机的系统参数服务"));
        const bool special = sysConfig->IsSpecialMode();
        std::shared_ptr<IKjywrInfo> current;
        qint32 loaded = 0;
        std::shared_ptr<IKjywrInfos> list;
        if (special) {
            current = GetCurrentCompany();
            if (!current)
                return false;
            list = loadCompanies(current->GetNsrsbh(), 1, loaded);
        } else {
            list = loadCompanies(QString(), 1, loaded);
        }
        if (loaded != 0)
            return false;
        LogError(companyLine(QStringLiteral("快捷方式进入所有企业信息："), list));

        if (list->Count() == 0) {
            if (special) {
                m_companyInfo->Clear();
                m_companyInfo->SetNsrsbh(current->GetNsrsbh());
                m_companyInfo->SetName(current->GetName());
                m_companyInfo->SetExtra(nullptr);
                auto manager = kprxManager();
                if (!manager->RegisterThirdPartCompany(m_companyInfo, messageService(), 0)) {
                    showMessage(LastErrorText(*manager));
                    return false;
                }
                result = true;
            }
            if (DoRegisteCompany())
                result = true;
            return result;
        }

        CloseSplash();
        if (IsTokenStart() && !special && !ShowLogInView())
            return false;

        auto platformManager = need(GetPlatformManager(), QStringLiteral("主机的平台服务"));
        auto factory = need(GetServiceFactory(), QStringLiteral("主机的服务工厂"));
        auto params = need(need(factory->GetListFactory(), QStringLiteral("主机的列表工厂"))->NewStringList(),
                           QStringLiteral("字符串列表"));
        if (platformManager->GetStartParams(params) == 1 && params->Count() > 0) {
            const QString qysbh = GetParamValue(params->GetText(0), QStringLiteral("QYSBH"));
            if (platformManager->SwitchCompanyByNsrsbh(qysbh) != 0)
                LogError(QStringLiteral("TCompanyMgr.DoLogInByShortCut 切换企业信息失败，可能原因数据库异常"));
        }

        if (list->Count() > 1 && sysConfig->IsMultiCompanyManage())
            return ShowMutilCompanyMgr();

        // The company with the smallest id; on a tie the first in list order.
        std::shared_ptr<IKjywrInfo> chosen = list->GetItem(0);
        for (qint32 i = 1; i < list->Count(); ++i) {
            const auto candidate = list->GetItem(i);
            if (candidate->GetId() < chosen->GetId())
                chosen = candidate;
        }
        if (!CanEnterCompany(chosen, 0, false))
            return false;

        SplashStatus(QStringLiteral("正在进入企业，请稍后..."));
        TCloseSplashOnExit closeSplash;
        auto manager = kprxManager();
        const TMethod select{procAddress(&selectCompanyProc), this};
        if (!manager->EnterCompany(chosen, m_loggedIn, messageService(), select)) {
            showMessage(LastErrorText(*manager));
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        Failed("TCompanyMgr.DoLogInByShortCut", ExceptionMessage(e), false);
    }
    return false;
}

bool TCompanyMgr::DoLogInByThirdPart(const QString& Nsrsbh)
{
    TTraceScope trace("TCompanyMgr.DoLogInByThirdPart");
    try {
        if (Nsrsbh.isEmpty()) {
            LogError(QStringLiteral("TCompanyMgr.DoLogInByThirdPart 传入的纳税人识别号为空。"));
            return false;
        }
        // Nothing is looked up, registered or entered under an id registration would refuse.
        if (!exchange::IsValidTaxpayerId(Nsrsbh)) {
            LogError(QStringLiteral("TCompanyMgr.DoLogInByThirdPart 传入的纳税人识别号格式不正确（%1个字符）。")
                         .arg(Nsrsbh.size()));
            return false;
        }
        qint32 loaded = 0;
        const auto all = loadCompanies(QString(), 0, loaded);
        if (loaded != 0) {
            showMessage(QStringLiteral("获取企业信息失败。"));
            return false;
        }
        LogError(companyLine(QStringLiteral("第三方调用加载所有企业信息："), all));
        auto matches = loadCompanies(Nsrsbh, 1, loaded);
        if (loaded != 0) {
            showMessage(QStringLiteral("获取企业信息失败。"));
            return false;
        }
        if (all->Count() > 0 && matches->Count() == 0) {
            if (!UpdateNSRSBHWhenThirdPartCall(Nsrsbh))
                return false;
            matches = loadCompanies(Nsrsbh, 1, loaded);
            if (loaded != 0) {
                showMessage(QStringLiteral("获取企业信息失败。"));
                return false;
            }
        }
        if (matches->Count() == 0) {
            CloseSplash();
            return DoAddCompany_ThirdPart(Nsrsbh);
        }
        if (matches->Count() == 1)
            return EnterThirdPartCompany(matches->GetItem(0));
        // One company per department: the user picks the department, which is then entered.
        std::shared_ptr<IKjywrInfo> chosen;
        if (CompanyDialogs().ShowSelectDepartment(matches, chosen) != vcl::mrOk || !chosen)
            return false;
        return EnterThirdPartCompany(chosen);
    } catch (const std::exception& e) {
        Failed("TCompanyMgr.DoLogInByThirdPart", ExceptionMessage(e), false);
    }
    return false;
}

bool TCompanyMgr::EnterThirdPartCompany(const std::shared_ptr<IKjywrInfo>& Company)
{
    if (!CanEnterCompany(Company, 0, false))
        return false;
    auto manager = kprxManager();
    if (!manager->EnterCompany(Company, false, nullptr, TMethod{})) {
        showMessage(LastErrorText(*manager));
        return false;
    }
    return true;
}

bool TCompanyMgr::DoAddCompany_ThirdPart(const QString& Nsrsbh)
{
    TTraceScope trace("TCompanyMgr.DoAddCompany_ThirdPart");
    try {
        m_companyInfo->SetExtra(nullptr);
        m_companyInfo->SetNsrsbh(Nsrsbh);
        auto manager = kprxManager();
        if (!manager->RegisterThirdPartCompany(m_companyInfo, nullptr, 0)) {
            showMessage(LastErrorText(*manager));
            return false;
        }
        // The host collects the officer's data while it registers the company.
        auto czy = czyManager();
        if (czy->GetOfficerName().isEmpty())
            return false;
        czy->SetEditState(1);
        QString field;
        if (czy->Validate(field) != 0)
            return false;
        return czy->Save() != -1;
    } catch (const std::exception& e) {
        Failed("TCompanyMgr.DoAddCompany_ThirdPart", ExceptionMessage(e), false);
    }
    return false;
}

bool TCompanyMgr::CanEnterCompany(const std::shared_ptr<IKjywrInfo>& Company, quint8 Mode, bool StopOnIdentityFailure)
{
    if (czyManager()->IsLoginPasswordEnabled()) {
        // The password stands in for the checks only once it was given in this run.
        return (m_localPasswordVerified || ShowLogInView()) && FinishRegistration(Company);
    }
    return CheckEnterCompany(Company, Mode, StopOnIdentityFailure) && FinishRegistration(Company);
}

bool TCompanyMgr::FinishRegistration(const std::shared_ptr<IKjywrInfo>& Company)
{
    const auto store = kjywrInfoManager();
    const qint32 open = store->GetRegistrationOpen(Company);
    if (open == 0)
        return true;
    if (open < 0) {
        showMessage(UNREADABLE_REGISTRATION);
        return false;
    }
    LogError(QStringLiteral("TCompanyMgr.FinishRegistration 企业%1的注册尚未完成，先完成注册向导的其余步骤。")
                 .arg(Company->GetNsrsbh()));
    // The wizard's steps go to the company itself: the company is not entered before they were
    // all saved, so it is not the current one.
    const int answer = CompanyDialogs().ShowRegisteCompany([&](IRegisteWizard& wizard) {
        wizard.ResumeRegistration(Company);
        InitRegisteStepUI(wizard);
    });
    return answer == vcl::mrOk && store->GetRegistrationOpen(Company) == 0;
}

bool TCompanyMgr::CheckEnterCompany(const std::shared_ptr<IKjywrInfo>& Company, quint8 Mode, bool StopOnIdentityFailure)
{
    Q_UNUSED(StopOnIdentityFailure)
    if (!Company)
        throw Exception(QStringLiteral("未指定要进入的企业。"));
    if (Company->GetRegisterMode() == 0)
        return true;

    // The checks run in the candidate's context; the current company gets its own data back on
    // every way out.
    struct TRestoreCurrent
    {
        std::shared_ptr<IKjywrInfo> current;
        std::shared_ptr<IKjywrInfo> saved;
        TRestoreCurrent() = default;
        TRestoreCurrent(const TRestoreCurrent&) = delete;
        TRestoreCurrent& operator=(const TRestoreCurrent&) = delete;
        ~TRestoreCurrent()
        {
            try {
                if (current && saved)
                    current->Assign(saved);
            } catch (const std::exception& e) {
                LogError(QStringLiteral("[TCompanyMgr.CheckEnterCompany]") + ExceptionMessage(e));
            } catch (...) {
                LogError(QStringLiteral("[TCompanyMgr.CheckEnterCompany]"));
            }
        }
    } restore;
    if (auto current = GetCurrentCompany()) {
        auto saved = need(kjywrInfoManager()->NewKjywrInfo(), QStringLiteral("企业信息对象"));
        saved->Assign(current);
        restore.saved = saved;
        restore.current = current;
        current->Assign(Company);
    }

    // The certificate check keeps its retry; a failed identity check stops the entry.
    if (need(GetSysConfig(), QStringLiteral("主机的系统参数服务"))->IsCACheckEnabled() && Mode < 2 && !DoCACheck(true))
        return false;
    if ((Mode == 0 || Mode == 2) && !DoIdentityCheck(Company))
        return false;
    return true;
}

void TCompanyMgr::SelectMutilCompany(const std::shared_ptr<IInterface>& Companies,
                                     std::shared_ptr<IInterface>& Selected)
{
    TTraceScope trace("TCompanyMgr.SelectMutilCompany");
    Selected.reset();
    try {
        const auto list = std::dynamic_pointer_cast<IKjywrInfos>(Companies);
        std::shared_ptr<IKjywrInfo> item;
        if (CompanyDialogs().ShowSelectCompany(list, item) != -1)
            Selected = item;
    } catch (const std::exception& e) {
        Selected.reset();
        Failed("TCompanyMgr.SelectMutilCompany", ExceptionMessage(e), true);
    }
}

bool TCompanyMgr::ShowMutilCompanyMgr()
{
    CloseSplash();
    return CompanyDialogs().ShowCompanyMgr(0, *this) == vcl::mrOk;
}

bool TCompanyMgr::DoRegisteCompany()
{
    return CompanyDialogs().ShowRegisteCompany([this](IRegisteWizard& wizard) { InitRegisteStepUI(wizard); })
        == vcl::mrOk;
}

void TCompanyMgr::InitRegisteStepUI(IRegisteWizard& Wizard)
{
    TTraceScope trace("TCompanyMgr.InitRegisteStepUI");
    try {
        const auto sysConfig = need(GetSysConfig(), QStringLiteral("主机的系统参数服务"));
        if (sysConfig->IsSpecialMode()) {
            Wizard.AddStep(TRegisteFrame::TframeTaxInfo, 4);
            Wizard.ShowTaxInfoOnly();
            return;
        }
        Wizard.AddStep(sysConfig->IsSBMMMode() ? TRegisteFrame::TframeBaseInfo_SBMM : TRegisteFrame::TFrameBaseInfo_STD,
                       0);
        Wizard.AddStep(TRegisteFrame::TframeTaxInfo, 1);
        Wizard.AddStep(TRegisteFrame::TframeTaxorCollect, 2);
        Wizard.AddStep(TRegisteFrame::TframePWDSet, 3);
        if (sysConfig->IsDBBackupStepEnabled())
            Wizard.AddStep(TRegisteFrame::TframeDBBackup, 4);
    } catch (const std::exception& e) {
        Failed("TCompanyMgr.InitRegisteStepUI", ExceptionMessage(e), true);
    }
}

void TCompanyMgr::AddRegionSteps(IRegisteWizard& Wizard, TRegisteFrame BaseInfo)
{
    TTraceScope trace("TCompanyMgr.InitRegisteStepUI");
    try {
        Wizard.AddStep(BaseInfo, 0);
        Wizard.AddStep(TRegisteFrame::TframeTaxInfo, 1);
        Wizard.AddStep(TRegisteFrame::TframeTaxorCollect, 2);
        Wizard.AddStep(TRegisteFrame::TframePWDSet, 3);
        if (need(GetSysConfig(), QStringLiteral("主机的系统参数服务"))->IsDBBackupStepEnabled())
            Wizard.AddStep(TRegisteFrame::TframeDBBackup, 4);
    } catch (const std::exception& e) {
        Failed("TCompanyMgr.InitRegisteStepUI", ExceptionMessage(e), true);
    }
}

bool TCompanyMgr::DoIdentityCheck(const std::shared_ptr<IKjywrInfo>& Company)
{
    Q_UNUSED(Company)
    return true;
}

bool TCompanyMgr::DoCACheck(bool AllowRetry)
{
    Q_UNUSED(AllowRetry)
    return true;
}

QString TCompanyMgr::GetActionCode()
{
    return QString();
}

bool TCompanyMgr::DoGenerateSwitchRpt(const std::shared_ptr<IKPRXTicketInfo>& Info, QString& RequestFile)
{
    Q_UNUSED(Info)
    Q_UNUSED(RequestFile)
    return false;
}

void TCompanyMgr::DoParseSwitchResponseFile(const QStringList& Files, QString& Nsrsbh)
{
    Q_UNUSED(Files)
    Nsrsbh.clear();
}

bool TCompanyMgr::ShowAddCompanyForm(const char* Tag, TNewCompanyForm RegionForm)
{
    TTraceScope trace(Tag);
    try {
        // One rule for every caller of the add-company forms: SBMM mode takes its own form.
        const bool sbmm = need(GetSysConfig(), QStringLiteral("主机的系统参数服务"))->IsSBMMMode();
        return CompanyDialogs().ShowNewCompany(sbmm ? TNewCompanyForm::Tfrm_NewCompany_SBMM : RegionForm) == vcl::mrOk;
    } catch (const std::exception& e) {
        Failed(Tag, ExceptionMessage(e), true);
    }
    return false;
}

bool TCompanyMgr::ShowLogInView()
{
    TTraceScope trace("TCompanyMgr.ShowLogInView");
    try {
        if (!czyManager()->IsLoginPasswordEnabled())
            return true;
        const bool accepted = CompanyDialogs().ShowKPRXLogin() == vcl::mrOk;
        if (accepted)
            SetLocalPasswordVerified();
        return accepted;
    } catch (const std::exception& e) {
        Failed("TCompanyMgr.ShowLogInView", ExceptionMessage(e), false);
    }
    return false;
}

void TCompanyMgr::DepartmentInfoSetting()
{
    TTraceScope trace("TCompanyMgr.DepartmentInfoSetting");
    try {
        CompanyDialogs().ShowDepartmentSetting();
    } catch (const std::exception& e) {
        Failed("TCompanyMgr.DepartmentInfoSetting", ExceptionMessage(e), true);
    }
}

bool TCompanyMgr::IsTokenStart()
{
    const QStringList arguments = gCommandLine ? *gCommandLine : QCoreApplication::arguments();
    return arguments.size() > 1 && arguments.at(1).contains(QLatin1String("Token"), Qt::CaseSensitive);
}

void TCompanyMgr::SetCommandLine(const QStringList& Arguments)
{
    delete gCommandLine;
    gCommandLine = Arguments.isEmpty() ? nullptr : new QStringList(Arguments);
}

void TCompanyMgr::ShowOperatorNotice()
{
    TTraceScope trace("TCompanyMgr.ShowOperatorNotice");
    try {
        auto czy = czyManager();
        czy->SetEditState(1);
        if (czy->Save() != 0)
            showMessage(LastErrorText(*czy));
    } catch (const std::exception& e) {
        LogError(QStringLiteral("[TCompanyMgr.ShowOperatorNotice]") + ExceptionMessage(e));
    }
}

TCompanyMgr* CompanyManager()
{
    TTraceScope trace("CompanyManager");
    if (gCompanyManager)
        return gCompanyManager;
    try {
        const QString region = need(GetPlatformManager(), QStringLiteral("主机的平台服务"))->GetRegionCode();
        std::unique_ptr<TCompanyMgr> made;
        if (region == QLatin1String("11") || region == QLatin1String("1100"))
            made = std::make_unique<TCompanyMgr_BJ>(region);
        else if (region == QLatin1String("31") || region == QLatin1String("3100"))
            made = std::make_unique<TCompanyMgr_SH>(region);
        else if (region == QLatin1String("33") || region == QLatin1String("3300"))
            made = std::make_unique<TCompanyMgr_ZJ>(region);
        else
            made = std::make_unique<TCompanyMgr_STD>(region);
        gCompanyManager = made.release();
        AddUnitFinalization(&ReleaseCompanyManager);
    } catch (const std::exception& e) {
        LogError(QStringLiteral("[CompanyManager]") + ExceptionMessage(e));
    }
    return gCompanyManager;
}

bool FinishRegistrationBeforeEntering(const std::shared_ptr<IKjywrInfo>& Company)
{
    TTraceScope trace("FinishRegistrationBeforeEntering");
    QString text = UNFINISHED_REGISTRATION;
    try {
        if (TCompanyMgr* manager = CompanyManager())
            return manager->FinishRegistration(Company);
        // Without the manager nothing can run the wizard: only a finished registration is entered.
        const qint32 open = kjywrInfoManager()->GetRegistrationOpen(Company);
        if (open == 0)
            return true;
        if (open < 0)
            text = UNREADABLE_REGISTRATION;
    } catch (const std::exception& e) {
        LogError(QStringLiteral("[FinishRegistrationBeforeEntering]") + ExceptionMessage(e));
    }
    if (const auto ui = GetUIService())
        ui->ShowMessage(text, 0);
    return false;
}

void ReleaseCompanyManager()
{
    TCompanyMgr* manager = gCompanyManager;
    gCompanyManager = nullptr;
    delete manager;
}
