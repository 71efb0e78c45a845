#include "company/exchange/TCompanyRekey.h"

#include "shell/Exception.h"
#include "shell/intf/f_DBAccessIntf.h"

const QString TCompanyRekey::LookupSql = QStringLiteral("select * from KJYWRXXB where DJXH = :DJXH");
const QString TCompanyRekey::RekeyCompanySql =
    QStringLiteral("update KJYWRXXB set KJYWRBM = :NEWBM where KJYWRBM = :OLDBM");
const QString TCompanyRekey::RekeyBranchSql =
    QStringLiteral("update KJYWRXXBMFB set KJYWRBM = :NEWBM where KJYWRBM = :OLDBM");

TCompanyRekey::TCompanyRekey(const std::shared_ptr<IDBAccess>& Db)
    : query_(Db ? Db->NewQuery(nullptr) : nullptr)
    , command_(Db ? Db->NewCommand(nullptr) : nullptr)
{
    if (!query_ || !command_)
        throw Exception(QStringLiteral("无法访问本地数据库。"));
}

TCompanyRekey::TLookup TCompanyRekey::LocalNumber(const QString& Djxh, QString& Number)
{
    Number.clear();
    query_->ClearParams();
    query_->SetParam(QStringLiteral("DJXH"), Djxh);
    if (!query_->Open(LookupSql)) {
        failedStatement_ = LookupSql;
        return TLookup::Failed;
    }
    if (query_->Eof())
        return TLookup::NoRow;
    const auto field = query_->GetFields()->FieldByName(QStringLiteral("KJYWRBM"));
    Number = field ? field->AsString() : QString();
    return TLookup::Found;
}

bool TCompanyRekey::Rekey(const QString& From, const QString& To)
{
    command_->ClearParams();
    command_->SetParam(QStringLiteral("NEWBM"), To);
    command_->SetParam(QStringLiteral("OLDBM"), From);
    const QString both = RekeyCompanySql + QStringLiteral("; ") + RekeyBranchSql;
    if (!command_->StartTransaction()) {
        failedStatement_ = both;
        return false;
    }
    if (command_->Execute(RekeyCompanySql) && command_->Execute(RekeyBranchSql) && command_->Commit())
        return true;
    command_->Rollback();
    failedStatement_ = both;
    return false;
}
