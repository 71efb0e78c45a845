#include "host/services/store/TKjywrInfoManager.h"

#include "host/services/TGlobalAccess.h"
#include "host/services/store/HostSql.h"
#include "host/services/store/TDBAccess.h"
#include "host/services/store/TKjywrInfo.h"
#include "host/services/store/TKjywrInfos.h"

#include "shell/intf/f_DebugIntf.h"

TKjywrInfoManager::TKjywrInfoManager(std::weak_ptr<TGlobalAccess> access, std::shared_ptr<IDebugger> debugger)
    : access_(std::move(access))
    , debugger_(std::move(debugger))
{
}

std::shared_ptr<IKjywrInfo> TKjywrInfoManager::NewKjywrInfo()
{
    return std::make_shared<TKjywrInfo>(access_, debugger_);
}

std::shared_ptr<IKjywrInfos> TKjywrInfoManager::NewKjywrInfos()
{
    return std::make_shared<TKjywrInfos>();
}

qint32 TKjywrInfoManager::fail(const QString& message)
{
    {
        std::lock_guard guard(lock_);
        lastError_ = message;
    }
    if (debugger_)
        debugger_->LogError(QStringLiteral("[TKjywrInfoManager.LoadKjywrInfos] ") + message, QString(), -1);
    return -1;
}

qint32 TKjywrInfoManager::LoadKjywrInfos(std::shared_ptr<IKjywrInfos>& List, const QString& Nsrsbh, qint32 Flag)
{
    if (Flag != 0 && Flag != 1)
        return fail(QStringLiteral("加载企业信息的标志%1无效。").arg(Flag));
    auto access = access_.lock();
    if (!access)
        return fail(QStringLiteral("主机服务已关闭，无法加载企业信息。"));

    QStringList conditions;
    QVariantList values;
    if (Flag == 1)
        conditions << QStringLiteral("YXBZ = 1");
    const QString nsrsbh = Nsrsbh.trimmed();
    if (!nsrsbh.isEmpty()) {
        conditions << QStringLiteral("KJYWRBM = ?");
        values << nsrsbh;
    }
    QString sql = QStringLiteral("SELECT %1 FROM KJYWRXXB").arg(TKjywrInfo::COLUMNS);
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    sql += QStringLiteral(" ORDER BY KJYWRID");

    THostSqlResult result;
    if (!RunHostSql(*access->DBAccess()->connection(), sql, values, result))
        return fail(QStringLiteral("加载企业信息失败：") + result.error);

    if (!List)
        List = NewKjywrInfos();
    List->Clear();
    for (const QSqlRecord& row : result.rows) {
        auto record = std::make_shared<TKjywrInfo>(access_, debugger_);
        record->SetData(TKjywrInfo::FromRecord(row));
        List->Add(record);
    }
    std::lock_guard guard(lock_);
    lastError_.clear();
    return 0;
}

bool TKjywrInfoManager::GetCurrentCompanyId(QString& Id)
{
    Id.clear();
    auto access = access_.lock();
    const auto company = access ? access->GetCurrentCompany() : nullptr;
    if (!company || company->GetId() <= 0)
        return false;
    Id = QString::number(company->GetId());
    return true;
}

QString TKjywrInfoManager::lastError() const
{
    std::lock_guard guard(lock_);
    return lastError_;
}
