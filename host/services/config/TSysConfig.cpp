#include "host/services/config/TSysConfig.h"

#include "host/services/config/HostIni.h"
#include "host/services/config/TAppEnvironment.h"

#include <QStringList>

namespace {

struct TSysParam
{
    const char* name;
    QVariant fallback;
};

const QList<TSysParam>& params()
{
    static const QList<TSysParam> table = {
        {"IsCACheckEnabled", false},
        {"ShowHousingFundCap", false},
        {"IsMultiCompanyManage", true},
        {"GetLoginPasswordDefault", false},
        {"GetDeclareMode", 0},
        {"IsSBMMMode", false},
        {"IsCompanyLimitOn", false},
        {"GetMaxCompanyCount", 0},
        {"IsDBBackupStepEnabled", true},
        {"IsSpecialMode", false},
        {"GetSSLOption", 0},
        // Until the host starts its loopback service and sets the real address.
        {"GetWebBaseURL", QStringLiteral("http://127.0.0.1:8080")},
    };
    return table;
}

const TSysParam* find(const QString& name)
{
    for (const auto& p : params()) {
        if (name == QLatin1String(p.name))
            return &p;
    }
    return nullptr;
}

const QString section = QStringLiteral("SysConfig");

} // namespace

TSysConfig::TSysConfig(std::shared_ptr<TAppEnvironment> environment)
    : environment_(std::move(environment))
{
}

QString TSysConfig::FileName()
{
    return environment_->GetConfigDir() + QStringLiteral("SysConfig.ini");
}

QString TSysConfig::readFileName() const
{
    return environment_->ConfigPath() + QStringLiteral("SysConfig.ini");
}

QStringList TSysConfig::Names()
{
    QStringList names;
    for (const auto& p : params())
        names << QLatin1String(p.name);
    return names;
}

QVariant TSysConfig::DefaultValue(const QString& name)
{
    const auto* p = find(name);
    return p ? p->fallback : QVariant();
}

QVariant TSysConfig::Value(const QString& name)
{
    const auto* p = find(name);
    if (!p)
        return {};
    QVariant fallback = p->fallback;
    if (name == QLatin1String("GetWebBaseURL")) {
        std::lock_guard guard(lock_);
        if (!runWebBaseUrl_.isEmpty())
            fallback = runWebBaseUrl_;
    }
    return hostini::readTyped(readFileName(), section, name, fallback);
}

void TSysConfig::SetRunWebBaseURL(const QString& url)
{
    std::lock_guard guard(lock_);
    runWebBaseUrl_ = url;
}

bool TSysConfig::SetValue(const QString& name, const QVariant& value)
{
    const auto* p = find(name);
    return p && hostini::writeTyped(FileName(), section, name, value, p->fallback);
}

bool TSysConfig::ResetValue(const QString& name)
{
    if (!find(name))
        return false;
    hostini::remove(FileName(), section, name);
    return true;
}

bool TSysConfig::IsCACheckEnabled()
{
    return Value(QStringLiteral("IsCACheckEnabled")).toBool();
}

bool TSysConfig::ShowHousingFundCap()
{
    return Value(QStringLiteral("ShowHousingFundCap")).toBool();
}

bool TSysConfig::IsMultiCompanyManage()
{
    return Value(QStringLiteral("IsMultiCompanyManage")).toBool();
}

bool TSysConfig::GetLoginPasswordDefault()
{
    return Value(QStringLiteral("GetLoginPasswordDefault")).toBool();
}

qint32 TSysConfig::GetDeclareMode()
{
    return Value(QStringLiteral("GetDeclareMode")).toInt();
}

bool TSysConfig::IsSBMMMode()
{
    return Value(QStringLiteral("IsSBMMMode")).toBool();
}

bool TSysConfig::IsCompanyLimitOn()
{
    return Value(QStringLiteral("IsCompanyLimitOn")).toBool();
}

qint32 TSysConfig::GetMaxCompanyCount()
{
    return Value(QStringLiteral("GetMaxCompanyCount")).toInt();
}

bool TSysConfig::IsDBBackupStepEnabled()
{
    return Value(QStringLiteral("IsDBBackupStepEnabled")).toBool();
}

bool TSysConfig::IsSpecialMode()
{
    return Value(QStringLiteral("IsSpecialMode")).toBool();
}

qint32 TSysConfig::GetSSLOption()
{
    return Value(QStringLiteral("GetSSLOption")).toInt();
}

QString TSysConfig::GetWebBaseURL()
{
    return Value(QStringLiteral("GetWebBaseURL")).toString();
}
