#include "host/services/store/TPlatformManager.h"

#include "host/services/config/HostIni.h"
#include "host/services/config/TAppEnvironment.h"
#include "host/services/files/THostKey.h"
#include "host/services/network/TProxyInfo.h"
#include "host/services/network/TServiceAddress.h"
#include "host/services/network/TServiceAddressEntry.h"
#include "host/services/ui/HostUi.h"
#include "host/services/ui/TNetworkSettingsDialog.h"

#include "shell/intf/ParamCodec.h"
#include "shell/intf/f_DebugIntf.h"
#include "shell/intf/f_ListIntf.h"

#include <stdexcept>
#include <utility>

namespace {

struct TPlatformSetting
{
    const char* name;
    QVariant fallback;
};

const QList<TPlatformSetting>& settingsTable()
{
    static const QList<TPlatformSetting> table = {
        {"RegionCode", QStringLiteral("00")},
        {"HostVersion", QStringLiteral("V3.1.000")},
        {"NormalStart", true},
        {"LoginChannel", QString()},
        // Scheme and host: the module looks at the scheme to choose TLS.
        {"ServiceHost", QStringLiteral("http://127.0.0.1")},
        {"ServicePort", 0},
        {"ServicePath", QString()},
        {"AddressKind", 0},
        {"ProxyEnabled", false},
        {"ProxyHost", QString()},
        {"ProxyPort", 0},
        {"ProxyKind", 0},
        {"ProxyUserName", QString()},
        {"FunctionCodes", QStringList()},
    };
    return table;
}

const TPlatformSetting* findSetting(const QString& name)
{
    for (const auto& s : settingsTable()) {
        if (name == QLatin1String(s.name))
            return &s;
    }
    return nullptr;
}

const QString section = QStringLiteral("Platform");

QString nameOf(const QString& param)
{
    const auto eq = param.indexOf(QLatin1Char('='));
    return eq < 0 ? param : param.left(eq);
}

QString valueOf(const QString& param)
{
    const auto eq = param.indexOf(QLatin1Char('='));
    return eq < 0 ? QString() : param.mid(eq + 1);
}

bool sameNsrsbh(const QString& a, const QString& b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

QString unknownCompanyText(const QString& nsrsbh)
{
    return QStringLiteral("平台中没有纳税人识别号为%1的企业。").arg(nsrsbh);
}

} // namespace

TPlatformManager::TPlatformManager(std::shared_ptr<TAppEnvironment> environment, std::shared_ptr<THostKey> key,
                                   std::shared_ptr<IDebugger> debugger)
    : environment_(std::move(environment))
    , key_(std::move(key))
    , debugger_(std::move(debugger))
{
}

QString TPlatformManager::FileName()
{
    return environment_->GetConfigDir() + QStringLiteral("Platform.ini");
}

QString TPlatformManager::readFileName() const
{
    return environment_->ConfigPath() + QStringLiteral("Platform.ini");
}

QStringList TPlatformManager::Names()
{
    QStringList names;
    for (const auto& s : settingsTable())
        names << QLatin1String(s.name);
    return names;
}

bool TPlatformManager::SetValue(const QString& name, const QVariant& value)
{
    const auto* s = findSetting(name);
    return s && hostini::writeTyped(FileName(), section, name, value, s->fallback);
}

QVariant TPlatformManager::Value(const QString& name)
{
    const auto* s = findSetting(name);
    return s ? hostini::readTyped(readFileName(), section, name, s->fallback) : QVariant();
}

void TPlatformManager::SetProxyPassword(const QString& password)
{
    std::lock_guard guard(lock_);
    proxyPassword_ = password;
}

QString TPlatformManager::ProxyPassword() const
{
    std::lock_guard guard(lock_);
    return proxyPassword_;
}

void TPlatformManager::record(const QString& call)
{
    std::lock_guard guard(lock_);
    calls_.append(call);
}

qint32 TPlatformManager::fail(const QString& text)
{
    std::lock_guard guard(lock_);
    lastErrorText_ = text;
    return -1;
}

QString TPlatformManager::GetRegionCode()
{
    return Value(QStringLiteral("RegionCode")).toString();
}

QString TPlatformManager::GetHostVersion()
{
    return Value(QStringLiteral("HostVersion")).toString();
}

qint32 TPlatformManager::GetStartParams(const std::shared_ptr<IStringList>& List)
{
    const QStringList params = StartParams();
    if (!List || params.isEmpty())
        return 0;
    QString text;
    for (const QString& p : params)
        text += paramcodec::EncodeItem(nameOf(p), valueOf(p));
    List->Add(text);
    return 1;
}

void TPlatformManager::GetFunctionCodes(const std::shared_ptr<IStringList>& List)
{
    if (!List)
        return;
    for (const QString& code : Value(QStringLiteral("FunctionCodes")).toStringList())
        List->Add(code);
}

bool TPlatformManager::IsNormalStart()
{
    return Value(QStringLiteral("NormalStart")).toBool();
}

std::shared_ptr<IProxyInfo> TPlatformManager::GetProxyInfo(qint32, qint32)
{
    TProxyInfo::Settings s;
    s.enabled = Value(QStringLiteral("ProxyEnabled")).toBool();
    s.host = Value(QStringLiteral("ProxyHost")).toString();
    s.kind = Value(QStringLiteral("ProxyKind")).toInt();
    s.userName = Value(QStringLiteral("ProxyUserName")).toString();
    s.port = Value(QStringLiteral("ProxyPort")).toInt();
    {
        std::lock_guard guard(lock_);
        s.password = proxyPassword_;
    }
    return std::make_shared<TProxyInfo>(std::move(s));
}

std::shared_ptr<IInterface> TPlatformManager::GetServiceAddress(const QString& Name, const QString& Reserved)
{
    record(QStringLiteral("GetServiceAddress %1 %2").arg(Name, Reserved));
    const qint32 kind = Value(QStringLiteral("AddressKind")).toInt();
    if (!HasConfiguredServiceAddress()) {
        std::lock_guard guard(lock_);
        if (!defaultHost_.isEmpty())
            return std::make_shared<TServiceAddress>(
                kind, std::make_shared<TServiceAddressEntry>(defaultHost_, defaultPort_, defaultPath_));
    }
    auto entry = std::make_shared<TServiceAddressEntry>(Value(QStringLiteral("ServiceHost")).toString(),
                                                        Value(QStringLiteral("ServicePort")).toInt(),
                                                        Value(QStringLiteral("ServicePath")).toString());
    return std::make_shared<TServiceAddress>(kind, std::move(entry));
}

void TPlatformManager::SetDefaultServiceAddress(const QString& host, qint32 port, const QString& path)
{
    std::lock_guard guard(lock_);
    defaultHost_ = host;
    defaultPort_ = port;
    defaultPath_ = path;
}

bool TPlatformManager::HasConfiguredServiceAddress()
{
    return Value(QStringLiteral("ServicePort")).toInt() != 0;
}

QString TPlatformManager::EncodeSavedPassword(const QString& plain)
{
    const QString sealed = key_->Seal(plain);
    if (sealed.isEmpty() && debugger_)
        debugger_->LogError(QStringLiteral("[TPlatformManager.EncodeSavedPassword] ") + key_->lastError(), QString(),
                            0);
    return sealed;
}

QString TPlatformManager::DecodeSavedPassword(const QString& S)
{
    if (S.isEmpty())
        return {};
    QString plain;
    key_->Open(S, plain);
    return plain;
}

void TPlatformManager::SetCurrentCompanyId(qint32 Id, qint32 Flag)
{
    {
        std::lock_guard guard(lock_);
        currentCompanyId_ = Id;
    }
    record(QStringLiteral("SetCurrentCompanyId %1 %2").arg(Id).arg(Flag));
}

void TPlatformManager::SetCryptType(const QString& Id, const QString& Code)
{
    {
        std::lock_guard guard(lock_);
        if (std::exchange(raiseOnSetCryptType_, false))
            throw std::runtime_error("加密方式服务无响应");
        cryptTypes_.insert(Id, Code);
    }
    record(QStringLiteral("SetCryptType %1 %2").arg(Id, Code));
}

void TPlatformManager::ShowNetworkSettings()
{
    record(QStringLiteral("ShowNetworkSettings"));
    if (interactive_ && hostui::canShowWindows())
        hostui::runInGuiThread([this] {
            auto self = std::dynamic_pointer_cast<TPlatformManager>(shared_from_this());
            TNetworkSettingsDialog dialog(self, hostui::dialogParent());
            dialog.exec();
        });
}

void TPlatformManager::FormActivated(HWND Handle)
{
    record(QStringLiteral("FormActivated %1").arg(Handle));
}

QString TPlatformManager::GetStartParam(const QString& Name)
{
    for (const QString& p : StartParams()) {
        if (paramcodec::SameName(nameOf(p), Name))
            return valueOf(p);
    }
    return {};
}

QString TPlatformManager::GetLoginChannel()
{
    return Value(QStringLiteral("LoginChannel")).toString();
}

qint32 TPlatformManager::indexOfCompany(const QString& nsrsbh) const
{
    for (qint32 i = 0; i < companies_.size(); ++i) {
        if (sameNsrsbh(companies_[i].nsrsbh, nsrsbh))
            return i;
    }
    return -1;
}

qint32 TPlatformManager::SwitchCompanyByNsrsbh(const QString& Nsrsbh)
{
    const QString id = Nsrsbh.trimmed();
    CompanyLookup lookup;
    {
        std::lock_guard guard(lock_);
        const qint32 i = id.isEmpty() ? -1 : indexOfCompany(id);
        if (i >= 0) {
            currentNsrsbh_ = companies_[i].nsrsbh;
            lastErrorText_.clear();
            return 0;
        }
        lookup = companyLookup_;
    }
    // The records are asked outside the lock: they reach the database.
    const bool recorded = !id.isEmpty() && lookup && lookup(id);
    std::lock_guard guard(lock_);
    if (!recorded) {
        lastErrorText_ = id.isEmpty() ? QStringLiteral("纳税人识别号为空。") : unknownCompanyText(Nsrsbh);
        return -1;
    }
    currentNsrsbh_ = id;
    lastErrorText_.clear();
    return 0;
}

void TPlatformManager::SetCompanyLookup(CompanyLookup lookup)
{
    std::lock_guard guard(lock_);
    companyLookup_ = std::move(lookup);
}

QString TPlatformManager::GetQyidByNsrsbh(const QString& Nsrsbh)
{
    std::lock_guard guard(lock_);
    const qint32 i = indexOfCompany(Nsrsbh);
    if (i < 0) {
        lastErrorText_ = unknownCompanyText(Nsrsbh);
        return {};
    }
    lastErrorText_.clear();
    return companies_[i].qyid;
}

void TPlatformManager::GetBsyUser(QString& UserId, QString& Value2, QString& Value3, QString& Value4, QString& Value5)
{
    std::lock_guard guard(lock_);
    const QString companyId = QString::number(currentCompanyId_);
    for (const auto& u : officers_) {
        if (u.companyId == companyId) {
            UserId = u.userId;
            Value2 = u.mobile;
            Value3 = u.name;
            Value4 = u.role;
            Value5 = u.address;
            return;
        }
    }
    UserId.clear();
    Value2.clear();
    Value3.clear();
    Value4.clear();
    Value5.clear();
}

qint32 TPlatformManager::AddBsyUser(const QString& Mobile, qint32, const QString& Name, const QString& Role,
                                    const QString& Address, const QString& CompanyId, QString& UserId, QString& Options)
{
    UserId.clear();
    if (takeBsyUserFailure())
        return -1;
    if (Mobile.trimmed().isEmpty())
        return fail(QStringLiteral("办税员手机号码不能为空。"));
    if (Name.trimmed().isEmpty())
        return fail(QStringLiteral("办税员姓名不能为空。"));
    if (CompanyId.trimmed().isEmpty())
        return fail(QStringLiteral("企业编号不能为空。"));
    std::lock_guard guard(lock_);
    for (const auto& u : officers_) {
        if (u.companyId == CompanyId.trimmed()) {
            lastErrorText_ = QStringLiteral("该企业已登记办税员。");
            return -1;
        }
    }
    TBsyUser user{QStringLiteral("BSY%1").arg(nextUserId_++, 6, 10, QLatin1Char('0')),
                  Mobile.trimmed(),
                  Name.trimmed(),
                  Role,
                  Address,
                  CompanyId.trimmed(),
                  Options};
    officers_.append(user);
    UserId = user.userId;
    lastErrorText_.clear();
    return 0;
}

qint32 TPlatformManager::UpdateBsyUser(const QString& UserId, const QString& Mobile, qint32, const QString& Name,
                                       const QString& Role, const QString& Address, QString& Options)
{
    if (takeBsyUserFailure())
        return -1;
    if (Mobile.trimmed().isEmpty())
        return fail(QStringLiteral("办税员手机号码不能为空。"));
    if (Name.trimmed().isEmpty())
        return fail(QStringLiteral("办税员姓名不能为空。"));
    std::lock_guard guard(lock_);
    for (auto& u : officers_) {
        if (u.userId == UserId) {
            u.mobile = Mobile.trimmed();
            u.name = Name.trimmed();
            u.role = Role;
            u.address = Address;
            u.options = Options;
            lastErrorText_.clear();
            return 0;
        }
    }
    lastErrorText_ = QStringLiteral("平台中没有编号为%1的办税员。").arg(UserId);
    return -1;
}

void TPlatformManager::FailNextBsyUserCall(TBsyUserFailure how)
{
    std::lock_guard guard(lock_);
    nextBsyUserFailure_ = how;
}

void TPlatformManager::RaiseOnNextSetCryptType()
{
    std::lock_guard guard(lock_);
    raiseOnSetCryptType_ = true;
}

bool TPlatformManager::takeBsyUserFailure()
{
    TBsyUserFailure how = TBsyUserFailure::None;
    {
        std::lock_guard guard(lock_);
        std::swap(how, nextBsyUserFailure_);
    }
    if (how == TBsyUserFailure::Raise)
        throw std::runtime_error("办税员平台服务无响应");
    if (how == TBsyUserFailure::Refuse)
        return fail(QStringLiteral("办税员平台服务暂不可用。")) != 0;
    return false;
}

qint32 TPlatformManager::DeleteCompany(const QString& Nsrsbh)
{
    std::lock_guard guard(lock_);
    const qint32 i = indexOfCompany(Nsrsbh);
    if (i < 0) {
        lastErrorText_ = unknownCompanyText(Nsrsbh);
        return -1;
    }
    if (sameNsrsbh(currentNsrsbh_, companies_[i].nsrsbh))
        currentNsrsbh_.clear();
    companies_.removeAt(i);
    lastErrorText_.clear();
    return 0;
}

QString TPlatformManager::GetLastErrorText()
{
    std::lock_guard guard(lock_);
    return lastErrorText_;
}

void TPlatformManager::SetStartParams(const QStringList& params)
{
    std::lock_guard guard(lock_);
    startParams_ = params;
}

QStringList TPlatformManager::StartParams() const
{
    std::lock_guard guard(lock_);
    return startParams_;
}

void TPlatformManager::AddKnownCompany(const QString& nsrsbh, const QString& qyid)
{
    std::lock_guard guard(lock_);
    const qint32 i = indexOfCompany(nsrsbh);
    const QString id = qyid.isEmpty() ? QString::number(nextQyid_++) : qyid;
    if (i >= 0)
        companies_[i].qyid = id;
    else
        companies_.append({nsrsbh.trimmed(), id});
}

QStringList TPlatformManager::KnownCompanies() const
{
    std::lock_guard guard(lock_);
    QStringList ids;
    for (const auto& c : companies_)
        ids << c.nsrsbh;
    return ids;
}

QString TPlatformManager::CurrentNsrsbh() const
{
    std::lock_guard guard(lock_);
    return currentNsrsbh_;
}

qint32 TPlatformManager::CurrentCompanyId() const
{
    std::lock_guard guard(lock_);
    return currentCompanyId_;
}

QString TPlatformManager::CryptType(const QString& id) const
{
    std::lock_guard guard(lock_);
    return cryptTypes_.value(id);
}

QList<TBsyUser> TPlatformManager::Officers() const
{
    std::lock_guard guard(lock_);
    return officers_;
}

QStringList TPlatformManager::Calls() const
{
    std::lock_guard guard(lock_);
    return calls_;
}

void TPlatformManager::ClearCalls()
{
    std::lock_guard guard(lock_);
    calls_.clear();
}
