#pragma once

#include <QString>

#include <memory>

class IDBAccess;
class IDBCommand;
class IDBQuery;

// The local company records the base-data refresh reads and re-keys, through the host's database
// with every value bound. One query and one command serve a whole refresh.
class TCompanyRekey
{
public:
    enum class TLookup
    {
        Failed,
        NoRow,
        Found
    };

    // Creates the query and the command (the database's reserved argument stays nil).
    explicit TCompanyRekey(const std::shared_ptr<IDBAccess>& Db);

    // The KJYWRBM of the first KJYWRXXB row with that DJXH.
    TLookup LocalNumber(const QString& Djxh, QString& Number);
    // KJYWRBM From becomes To in KJYWRXXB and then KJYWRXXBMFB, in one transaction: both or neither.
    bool Rekey(const QString& From, const QString& To);

    // The statement the last failure was about, for the trace.
    QString FailedStatement() const { return failedStatement_; }

    static const QString LookupSql;
    static const QString RekeyCompanySql;
    static const QString RekeyBranchSql;

private:
    std::shared_ptr<IDBQuery> query_;
    std::shared_ptr<IDBCommand> command_;
    QString failedStatement_;
};
