#include "host/services/store/TKPRXCompanyManager.h"

#include "host/services/TDebugger.h"
#include "host/services/TErrorInfo.h"
#include "host/services/TGlobalAccess.h"
#include "host/services/files/TCommonFunctions.h"
#include "host/services/store/HostSql.h"
#include "host/services/store/TCZYManager.h"
#include "host/services/store/TCompanyFlow.h"
#include "host/services/store/TDBAccess.h"
#include "host/services/store/TKPRXInfos.h"
#include "host/services/store/TKPRXManager.h"
#include "host/services/store/TKjywrInfo.h"
#include "host/services/store/TKjywrInfoManager.h"
#include "host/services/store/TKjywrInfos.h"
#include "host/services/store/TSHCAManager.h"
#include "shell/intf/TaxpayerIdRule.h"
#include "shell/intf/TessalibIntf.h"

#include "shell/intf/f_DebugIntf.h"

#include <algorithm>
#include <stdexcept>

namespace {

constexpr qsizetype maxBranchNo = 3;
constexpr qsizetype maxBranchName = 10;

bool allDigits(const QString& s)
{
    for (const QChar c : s) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

bool lettersAndDigits(const QString& s)
{
    for (const QChar c : s) {
        if (!c.isLetterOrNumber())
            return false;
    }
    return true;
}

} // namespace

std::shared_ptr<IKjywrInfo> TMutilSelector::Select(const std::shared_ptr<IKjywrInfos>& List)
{
    std::shared_ptr<TKPRXCompanyManager> views;
    {
        std::lock_guard guard(lock_);
        ++selects_;
        views = views_.lock();
    }
    // Outside the lock: the view runs its own modal loop.
    if (auto view = std::dynamic_pointer_cast<ICompanyMgrView>(views ? views->View(TCompanyView::CompanyMgr) : nullptr))
        return view->Select(List);
    std::lock_guard guard(lock_);
    if (!List || choice_ < 0 || choice_ >= List->Count())
        return nullptr;
    return List->GetItem(choice_);
}

void TMutilSelector::SetViews(std::weak_ptr<TKPRXCompanyManager> views)
{
    std::lock_guard guard(lock_);
    views_ = std::move(views);
}

void TMutilSelector::SetChoice(qint32 index)
{
    std::lock_guard guard(lock_);
    choice_ = index;
}

qint32 TMutilSelector::SelectCount() const
{
    std::lock_guard guard(lock_);
    return selects_;
}

TKPRXCompanyManager::TKPRXCompanyManager(std::weak_ptr<TGlobalAccess> access, std::shared_ptr<TKjywrInfoManager> records,
                                         std::shared_ptr<IDebugger> debugger)
    : access_(std::move(access))
    , records_(std::move(records))
    , debugger_(std::move(debugger))
    , error_(std::make_shared<TErrorInfo>())
    , selector_(std::make_shared<TMutilSelector>())
{
}

TKPRXCompanyManager::~TKPRXCompanyManager() = default;

bool TKPRXCompanyManager::failed(const QString& where, const QString& message)
{
    error_->SetError(-1, message);
    if (debugger_)
        debugger_->LogError(QStringLiteral("[TKPRXCompanyManager.%1] ").arg(where) + message, QString(), -1);
    return false;
}

void TKPRXCompanyManager::succeed()
{
    error_->SetError(0, QString());
}

void TKPRXCompanyManager::record(const QString& call)
{
    std::lock_guard guard(lock_);
    calls_ << call;
}

std::shared_ptr<IErrorInfo> TKPRXCompanyManager::GetLastError()
{
    return error_;
}

std::shared_ptr<IMutilSelector> TKPRXCompanyManager::GetMutilSelector()
{
    selector_->SetViews(std::dynamic_pointer_cast<TKPRXCompanyManager>(shared_from_this()));
    return selector_;
}

std::shared_ptr<IKjywrInfos> TKPRXCompanyManager::GetKjywrInfos()
{
    std::shared_ptr<IKjywrInfos> list;
    // The companies the user may enter; records marked invalid are not the user's any more.
    if (records_->LoadKjywrInfos(list, QString(), 1) != 0) {
        failed(QStringLiteral("GetKjywrInfos"), records_->lastError());
        return nullptr;
    }
    return list;
}

void TKPRXCompanyManager::setView(TCompanyView view, const char* name, const std::shared_ptr<IInterface>& value)
{
    std::lock_guard guard(lock_);
    calls_ << QStringLiteral("%1 %2").arg(QLatin1String(name)).arg(value ? 1 : 0);
    views_[size_t(view)] = value;
}

void TKPRXCompanyManager::SetCompanyMgrView(const std::shared_ptr<IInterface>& View)
{
    setView(TCompanyView::CompanyMgr, "SetCompanyMgrView", View);
}

void TKPRXCompanyManager::SetSelectQYXXView(const std::shared_ptr<IInterface>& View)
{
    setView(TCompanyView::SelectQYXX, "SetSelectQYXXView", View);
}

void TKPRXCompanyManager::SetBranchSetView(const std::shared_ptr<IInterface>& View)
{
    setView(TCompanyView::BranchSet, "SetBranchSetView", View);
}

void TKPRXCompanyManager::SetRegisteView(const std::shared_ptr<IInterface>& View)
{
    setView(TCompanyView::Registe, "SetRegisteView", View);
}

void TKPRXCompanyManager::SetLoginViewer(const std::shared_ptr<IInterface>& View)
{
    setView(TCompanyView::Login, "SetLoginViewer", View);
}

void TKPRXCompanyManager::SetSelectBMView(const std::shared_ptr<IInterface>& View)
{
    setView(TCompanyView::SelectBM, "SetSelectBMView", View);
}

void TKPRXCompanyManager::SetCZYDataCollectView(const std::shared_ptr<IInterface>& View)
{
    setView(TCompanyView::CZYDataCollect, "SetCZYDataCollectView", View);
}

void TKPRXCompanyManager::SetWelcomeView(const std::shared_ptr<IInterface>& View)
{
    setView(TCompanyView::Welcome, "SetWelcomeView", View);
}

void TKPRXCompanyManager::SetModeCallback(void* Proc)
{
    std::lock_guard guard(lock_);
    calls_ << QStringLiteral("SetModeCallback %1").arg(Proc ? 1 : 0);
    modeCallback_ = Proc;
}

void TKPRXCompanyManager::SetFlowPartners(std::weak_ptr<TKPRXManager> system, std::weak_ptr<TCZYManager> officers,
                                          std::weak_ptr<TSHCAManager> certificates,
                                          std::weak_ptr<TIdentityVerification> identity)
{
    std::lock_guard guard(lock_);
    system_ = std::move(system);
    officers_ = std::move(officers);
    certificates_ = std::move(certificates);
    identity_ = std::move(identity);
}

bool TKPRXCompanyManager::Execute(const std::shared_ptr<IMessageService>& MsgService)
{
    record(QStringLiteral("Execute"));
    TCompanyFlow::TPartners partners;
    {
        std::lock_guard guard(lock_);
        partners.system = system_.lock();
        partners.officers = officers_.lock();
        partners.certificates = certificates_.lock();
        partners.identity = identity_.lock();
    }
    partners.access = access_.lock();
    partners.records = records_;
    partners.companies = std::dynamic_pointer_cast<TKPRXCompanyManager>(shared_from_this());
    partners.debugger = std::dynamic_pointer_cast<TDebugger>(debugger_);
    if (!partners.access || !partners.system || !partners.officers || !partners.certificates)
        return failed(QStringLiteral("Execute"), QStringLiteral("主机服务已关闭。"));
    TCompanyFlow flow(std::move(partners));
    if (!flow.Run(MsgService))
        return failed(QStringLiteral("Execute"), flow.Failure());
    succeed();
    return true;
}

std::shared_ptr<TKjywrInfo> TKPRXCompanyManager::Register(const QString& nsrsbh, const QString& name,
                                                          const QString& account, qint32 registerMode,
                                                          QString& message)
{
    const QString id = nsrsbh.trimmed();
    if (id.isEmpty()) {
        message = QStringLiteral("纳税人识别号不能为空，企业未注册。");
        return nullptr;
    }
    // Whoever names the id (a form, another program, the tax authority): it goes on into file
    // names, requests and every list, so only in the one form accepted from outside.
    if (!taxpayerid::IsValid(id)) {
        message = QStringLiteral("纳税人识别号格式不正确（只能由数字或字母组成，且不超过20位），企业未注册。");
        return nullptr;
    }
    std::shared_ptr<IKjywrInfos> same;
    if (records_->LoadKjywrInfos(same, id, 0) != 0) {
        message = QStringLiteral("读取企业信息失败：") + records_->lastError();
        return nullptr;
    }
    if (same && same->Count() > 0) {
        message = QStringLiteral("纳税人识别号为%1的企业已经注册，不能重复注册。").arg(id);
        return nullptr;
    }
    auto company = std::dynamic_pointer_cast<TKjywrInfo>(records_->NewKjywrInfo());
    if (!company) {
        message = QStringLiteral("创建企业信息失败。");
        return nullptr;
    }
    company->SetNsrsbh(id);
    // A record without a name would show as a blank line in every list.
    company->SetName(name.trimmed().isEmpty() ? id : name.trimmed());
    company->SetAccount(account.trimmed());
    company->SetRegisterMode(registerMode);
    if (company->Save(QStringLiteral("SAVETYPE=INSERT;")) != 0) {
        message = QStringLiteral("保存企业信息失败：") + company->GetLastError()->GetMessage();
        return nullptr;
    }
    return company;
}

std::shared_ptr<IKjywrInfo> TKPRXCompanyManager::RegisterCompany(const std::shared_ptr<IKPRXRegInfo>& Reg,
                                                                 const std::shared_ptr<IMessageService>& MsgService)
{
    // The module shows a refusal itself from GetLastError.
    Q_UNUSED(MsgService);
    const QString where = QStringLiteral("RegisterCompany");
    auto reg = std::dynamic_pointer_cast<TKPRXRegInfo>(Reg);
    record(QStringLiteral("RegisterCompany ") + (reg ? reg->Nsrsbh().trimmed() : QString()));
    QString raise;
    {
        std::lock_guard guard(lock_);
        std::swap(raise, raiseOnRegister_);
    }
    if (!raise.isEmpty())
        throw std::runtime_error(raise.toStdString());
    if (!reg) {
        failed(where, QStringLiteral("注册信息无效，企业未注册。"));
        return nullptr;
    }
    QString message;
    QString nsrsbh = reg->Nsrsbh();
    QString name = reg->Name();
    if (reg->Kind() == 2) {
        // The web tax system names the company its user logs in for.
        const QString user = reg->Account().trimmed();
        bool known = false;
        {
            std::lock_guard guard(lock_);
            for (const auto& account : netTaxAccounts_) {
                if (account.userName == user && reg->PasswordIs(account.password)) {
                    nsrsbh = account.nsrsbh;
                    name = account.name;
                    known = true;
                    break;
                }
            }
        }
        if (!known) {
            failed(where, QStringLiteral("网税系统用户名或密码错误，企业未注册。"));
            return nullptr;
        }
    }
    // The register mode follows the network mode the module gives (0 media, 1 network).
    auto company = Register(nsrsbh, name, reg->Account(), reg->NetMode(), message);
    if (!company) {
        failed(where, message);
        return nullptr;
    }
    // The online tax system's user name: its account where there is one, else the taxpayer id.
    reg->SetUserName(reg->Account().trimmed().isEmpty() ? reg->Nsrsbh().trimmed() : reg->Account().trimmed());
    succeed();
    return company;
}

std::shared_ptr<TKjywrInfo> TKPRXCompanyManager::StoredRecord(const std::shared_ptr<IKjywrInfo>& Company,
                                                              QString& message)
{
    if (!Company) {
        message = QStringLiteral("未指定企业。");
        return nullptr;
    }
    const qint32 id = Company->GetId();
    if (id <= 0) {
        message = QStringLiteral("企业“%1”尚未保存，没有企业编号。").arg(Company->GetName());
        return nullptr;
    }
    auto loaded = std::dynamic_pointer_cast<TKjywrInfo>(records_->NewKjywrInfo());
    loaded->LoadById(id);
    if (loaded->GetId() != id) {
        message = loaded->GetLastError()->GetMessage();
        return nullptr;
    }
    // The caller's own record, when it is the host's, so that what it holds is what is current.
    if (auto own = std::dynamic_pointer_cast<TKjywrInfo>(Company))
        return own;
    return loaded;
}

bool TKPRXCompanyManager::SwitchCompany(const std::shared_ptr<IKjywrInfo>& Company,
                                        const std::shared_ptr<IMessageService>& MsgService)
{
    Q_UNUSED(MsgService);
    record(QStringLiteral("SwitchCompany %1").arg(Company ? Company->GetId() : 0));
    if (takeSwitchFailure())
        return failed(QStringLiteral("SwitchCompany"), QStringLiteral("切换企业失败：企业环境初始化未完成。"));
    QString message;
    auto company = StoredRecord(Company, message);
    if (!company)
        return failed(QStringLiteral("SwitchCompany"), QStringLiteral("切换企业失败：") + message);
    company->InitContext();
    tessalib::SetCompanyInfoVO(company->GetNsrsbh(), company->GetName());
    if (!SwitchCompanyContext(company->GetNsrsbh(), QString()))
        return failed(QStringLiteral("SwitchCompany"), QStringLiteral("切换企业失败：主机拒绝切换到该企业。"));
    succeed();
    return true;
}

void TKPRXCompanyManager::DeleteCompany(const std::shared_ptr<IKjywrInfo>& Company)
{
    const QString where = QStringLiteral("DeleteCompany");
    const qint32 id = Company ? Company->GetId() : 0;
    record(QStringLiteral("DeleteCompany %1").arg(id));
    auto access = access_.lock();
    if (!access) {
        failed(where, QStringLiteral("主机服务已关闭。"));
        return;
    }
    if (id <= 0) {
        failed(where, QStringLiteral("企业尚未保存，无需删除。"));
        return;
    }
    if (auto current = access->GetCurrentCompany(); current && current->GetId() == id) {
        failed(where, QStringLiteral("不能删除当前登录的企业。"));
        return;
    }
    auto& conn = *access->DBAccess()->connection();
    THostSqlResult result;
    if (!RunHostSql(conn, QStringLiteral("DELETE FROM KJYWRXXBMFB WHERE KJYWRID = ?"), {id}, result)
        || !RunHostSql(conn, QStringLiteral("DELETE FROM KJYWRXXB WHERE KJYWRID = ?"), {id}, result)
        || !RunHostSql(conn, QStringLiteral("DELETE FROM KJYWRZCWWC WHERE KJYWRID = ?"), {id}, result)) {
        failed(where, QStringLiteral("删除企业失败：") + result.error);
        return;
    }
    succeed();
}

bool TKPRXCompanyManager::checkBranch(const std::shared_ptr<TKjywrInfo>& company, const QString& params,
                                      QString& message)
{
    auto access = access_.lock();
    if (!access) {
        message = QStringLiteral("主机服务已关闭。");
        return false;
    }
    const auto common = access->CommonFunctions();
    const QString number = common->GetParamValue(params, QStringLiteral("BMBH")).trimmed();
    const QString name = common->GetParamValue(params, QStringLiteral("BMMC")).trimmed();
    const bool enabled =
        common->GetParamValue(params, QStringLiteral("FBMSBSFQY")).trimmed().compare(u"True", Qt::CaseInsensitive) == 0;
    if (!enabled)
        return true;
    struct TRule
    {
        bool failed;
        QString message;
    };
    const TRule rules[] = {
        {number.isEmpty(), QStringLiteral("请输入部门编号。")},
        {number.size() > maxBranchNo || !allDigits(number), QStringLiteral("部门编号只能是3位以内的数字。")},
        {name.isEmpty(), QStringLiteral("请输入部门名称。")},
        {name.size() > maxBranchName || !lettersAndDigits(name), QStringLiteral("部门名称只能是10位以内的汉字、数字或字母。")},
    };
    for (const TRule& rule : rules) {
        if (rule.failed) {
            message = rule.message;
            return false;
        }
    }
    std::shared_ptr<IKjywrInfos> same;
    if (records_->LoadKjywrInfos(same, company->GetNsrsbh(), 0) != 0) {
        message = QStringLiteral("读取企业信息失败：") + records_->lastError();
        return false;
    }
    for (qint32 i = 0; i < same->Count(); ++i) {
        const auto other = same->GetItem(i);
        if (other->GetId() != company->GetId() && other->GetBranchNo().trimmed() == number) {
            message = QStringLiteral("部门编号%1已被本企业的其他部门使用，请重新输入。").arg(number);
            return false;
        }
    }
    return true;
}

qint32 TKPRXCompanyManager::CheckBranchSetting(const std::shared_ptr<IKjywrInfo>& Company, const QString& Params)
{
    const QString where = QStringLiteral("CheckBranchSetting");
    QString message;
    auto company = StoredRecord(Company, message);
    if (!company || !checkBranch(company, Params, message)) {
        failed(where, message);
        return -1;
    }
    succeed();
    return 0;
}

void TKPRXCompanyManager::SaveBranchSetting(const std::shared_ptr<IKjywrInfo>& Company, const QString& Params)
{
    const QString where = QStringLiteral("SaveBranchSetting");
    record(QStringLiteral("SaveBranchSetting %1").arg(Company ? Company->GetId() : 0));
    QString message;
    auto company = StoredRecord(Company, message);
    if (!company || !checkBranch(company, Params, message)) {
        failed(where, message);
        return;
    }
    auto access = access_.lock();
    const auto common = access->CommonFunctions();
    const bool enabled =
        common->GetParamValue(Params, QStringLiteral("FBMSBSFQY")).trimmed().compare(u"True", Qt::CaseInsensitive) == 0;
    company->SetBranchNo(common->GetParamValue(Params, QStringLiteral("BMBH")).trimmed());
    company->SetBranchName(common->GetParamValue(Params, QStringLiteral("BMMC")).trimmed());
    company->SetBranchEnabled(enabled);
    if (company->Save(QStringLiteral("SAVETYPE=UPDATE;")) != 0) {
        failed(where, QStringLiteral("保存分部门申报设置失败：") + company->GetLastError()->GetMessage());
        return;
    }
    succeed();
}

std::shared_ptr<IKPRXRegInfo> TKPRXCompanyManager::NewRegInfo()
{
    auto reg = std::make_shared<TKPRXRegInfo>();
    std::lock_guard guard(lock_);
    lastRegInfo_ = reg;
    return reg;
}

void TKPRXCompanyManager::FailNextSwitches(int count)
{
    std::lock_guard guard(lock_);
    failingSwitches_ = std::max(0, count);
}

void TKPRXCompanyManager::RaiseOnNextRegister(const QString& message)
{
    std::lock_guard guard(lock_);
    raiseOnRegister_ = message;
}

bool TKPRXCompanyManager::takeSwitchFailure()
{
    std::lock_guard guard(lock_);
    if (failingSwitches_ <= 0)
        return false;
    --failingSwitches_;
    return true;
}

std::shared_ptr<TKPRXRegInfo> TKPRXCompanyManager::LastRegInfo() const
{
    std::lock_guard guard(lock_);
    return lastRegInfo_;
}

void TKPRXCompanyManager::AddNetTaxAccount(const QString& userName, const QString& password, const QString& nsrsbh,
                                           const QString& name)
{
    std::lock_guard guard(lock_);
    netTaxAccounts_.append({userName.trimmed(), password, nsrsbh.trimmed(), name.trimmed()});
}

std::shared_ptr<IInterface> TKPRXCompanyManager::View(TCompanyView view) const
{
    std::lock_guard guard(lock_);
    return views_[size_t(view)];
}

void* TKPRXCompanyManager::ModeCallback() const
{
    std::lock_guard guard(lock_);
    return modeCallback_;
}

QStringList TKPRXCompanyManager::Calls() const
{
    std::lock_guard guard(lock_);
    return calls_;
}

void TKPRXCompanyManager::ClearCalls()
{
    std::lock_guard guard(lock_);
    calls_.clear();
}
