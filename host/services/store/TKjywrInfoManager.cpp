#include "host/services/store/TKjywrInfoManager.h"

#include "host/services/TGlobalAccess.h"
#include "host/services/store/HostSql.h"
#include "host/services/store/TDBAccess.h"
#include "host/services/store/TKjywrInfo.h"
#include "host/services/store/TKjywrInfos.h"

#include "shell/intf/f_DebugIntf.h"

#include <QSqlDatabase>
#include <QSqlDriver>

#include <sqlite3.h>

#include <cstring>

namespace {

// The SQLite handle behind the host's connection; null when the driver is not SQLite's.
sqlite3* sqliteHandle(QSqlDatabase& db)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.constData());
}

// The number the pragma answers; false when SQLite refuses it.
bool pragmaValue(TDBConnection& connection, sqlite3* db, const char* pragma, qint64& value)
{
    QString error;
    sqlite3_stmt* stmt = connection.keptStatement(db, QByteArray(pragma), error);
    if (!stmt)
        return false;
    const bool read = sqlite3_step(stmt) == SQLITE_ROW;
    if (read)
        value = sqlite3_column_int64(stmt, 0);
    sqlite3_reset(stmt);
    return read;
}

// Runs a kept statement that answers no rows (BEGIN, COMMIT, ROLLBACK); false when SQLite refuses.
bool runKept(TDBConnection& connection, sqlite3* db, const char* sql)
{
    QString error;
    sqlite3_stmt* stmt = connection.keptStatement(db, QByteArray(sql), error);
    if (!stmt)
        return false;
    const bool done = sqlite3_step(stmt) == SQLITE_DONE;
    sqlite3_reset(stmt);
    return done;
}

// One read transaction around the stamp and the rows, when none is open: each statement would
// otherwise take the file's shared lock, and check the file, on its own. Ended when it goes.
class TReadTransaction
{
public:
    TReadTransaction(TDBConnection& connection, sqlite3* db)
        : connection_(connection)
        , db_(db)
        , began_(sqlite3_get_autocommit(db) && runKept(connection, db, "BEGIN"))
    {
    }
    ~TReadTransaction()
    {
        if (began_ && !runKept(connection_, db_, "COMMIT"))
            runKept(connection_, db_, "ROLLBACK");
    }
    TReadTransaction(const TReadTransaction&) = delete;
    TReadTransaction& operator=(const TReadTransaction&) = delete;
    // True when it began the transaction, so that none of the caller's was open.
    bool Began() const { return began_; }

private:
    TDBConnection& connection_;
    sqlite3* db_;
    const bool began_;
};

// Runs sql (the columns of TKjywrInfo::COLUMNS, at most one bound text) straight on SQLite and
// makes one row per row read, its texts kept undecoded: a list of every company is read in one
// pass, without a copy of each row in between. False with error when SQLite refuses.
bool readRows(TDBConnection& connection, sqlite3* db, const QByteArray& sql, const QString& nsrsbh,
              std::vector<std::shared_ptr<const TKjywrRow>>& rows, QString& error)
{
    // The few texts this reads by are kept prepared: parsing its long column list costs more than
    // reading a handful of rows.
    sqlite3_stmt* stmt = connection.keptStatement(db, sql, error);
    if (!stmt)
        return false;
    if (!nsrsbh.isEmpty())
        sqlite3_bind_text16(stmt, 1, nsrsbh.utf16(), int(nsrsbh.size() * 2), SQLITE_TRANSIENT);
    const auto& textColumns = TKjywrInfo::RawTextColumns();
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        auto row = std::make_shared<TKjywrRow>();
        row->id = sqlite3_column_int(stmt, 0);
        row->registerDate = sqlite3_column_double(stmt, 13);
        row->registerMode = sqlite3_column_int(stmt, 16);
        row->branchStatus = sqlite3_column_int(stmt, 17);
        row->branchEnabled = sqlite3_column_int(stmt, 20) != 0;
        row->valid = sqlite3_column_int(stmt, 22) != 0;
        TKjywrRawTexts& texts = row->texts;
        qint32 size = 0;
        for (int i = 0; i < TKjywrRawTexts::Count; ++i) {
            sqlite3_column_text(stmt, textColumns[size_t(i)]);
            size += sqlite3_column_bytes(stmt, textColumns[size_t(i)]);
        }
        texts.bytes.resize(size);
        char* out = texts.bytes.data();
        qint32 at = 0;
        for (int i = 0; i < TKjywrRawTexts::Count; ++i) {
            const int column = textColumns[size_t(i)];
            const int bytes = sqlite3_column_bytes(stmt, column);
            if (bytes > 0)
                std::memcpy(out + at, sqlite3_column_text(stmt, column), size_t(bytes));
            at += bytes;
            texts.ends[size_t(i)] = at;
        }
        rows.push_back(std::move(row));
    }
    if (rc != SQLITE_DONE)
        error = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return rc == SQLITE_DONE;
}

} // namespace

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

qint32 TKjywrInfoManager::fail(const QString& message, const char* where)
{
    {
        std::lock_guard guard(lock_);
        lastError_ = message;
    }
    if (debugger_)
        debugger_->LogError(QStringLiteral("[TKjywrInfoManager.%1] ").arg(QLatin1String(where)) + message, QString(),
                            -1);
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
    TListOrder order;
    {
        std::lock_guard guard(lock_);
        order = listOrder_;
    }
    switch (order) {
    case TListOrder::ById:
        sql += QStringLiteral(" ORDER BY KJYWRID");
        break;
    case TListOrder::ByNsrsbh:
        sql += QStringLiteral(" ORDER BY KJYWRBM, KJYWRID");
        break;
    case TListOrder::ByName:
        sql += QStringLiteral(" ORDER BY KJYWRMC, KJYWRID");
        break;
    }

    std::vector<std::shared_ptr<IKjywrInfo>> records;
    std::shared_ptr<const TSharedRead> read;
    QString error;
    bool direct = false;
    TDBConnection& connection = *access->DBAccess()->connection();
    const bool reached = connection.withDatabase([&](QSqlDatabase& db) {
        sqlite3* handle = sqliteHandle(db);
        if (!handle)
            return true;
        direct = true;
        read = readShared(connection, handle, sql.toUtf8(), nsrsbh, error);
        return read != nullptr;
    });
    if (!reached)
        return fail(QStringLiteral("加载企业信息失败：") + (error.isEmpty() ? access->DBAccess()->lastError() : error));
    if (direct) {
        // Each read has records of its own over the rows, as callers change and keep them apart.
        records.reserve(read->rows.size());
        for (const auto& row : read->rows)
            records.push_back(std::make_shared<TKjywrInfo>(access_, debugger_, row));
    } else {
        THostSqlResult result;
        if (!RunHostSql(*access->DBAccess()->connection(), sql, values, result))
            return fail(QStringLiteral("加载企业信息失败：") + result.error);
        for (const QSqlRecord& row : result.rows) {
            auto record = std::make_shared<TKjywrInfo>(access_, debugger_);
            record->SetData(TKjywrInfo::FromRecord(row));
            records.push_back(std::move(record));
        }
        std::lock_guard guard(lock_);
        rowsRead_ += qint64(result.rows.size());
    }

    if (!List)
        List = NewKjywrInfos();
    List->Clear();
    if (auto own = std::dynamic_pointer_cast<TKjywrInfos>(List))
        own->Append(std::move(records), read);
    else
        for (const auto& record : records)
            List->Add(record);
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

qint32 TKjywrInfoManager::GetRegistrationOpen(const std::shared_ptr<IKjywrInfo>& Company)
{
    const qint32 id = Company ? Company->GetId() : 0;
    if (id <= 0)
        return 0;
    auto access = access_.lock();
    if (!access)
        return fail(QStringLiteral("主机服务已关闭，无法读取企业注册状态。"), "GetRegistrationOpen");
    THostSqlResult result;
    if (!RunHostSql(*access->DBAccess()->connection(), QStringLiteral("SELECT 1 FROM KJYWRZCWWC WHERE KJYWRID = ?"),
                    {id}, result))
        return fail(QStringLiteral("读取企业注册状态失败：") + result.error, "GetRegistrationOpen");
    return result.rows.empty() ? 0 : 1;
}

qint32 TKjywrInfoManager::SetRegistrationOpen(const std::shared_ptr<IKjywrInfo>& Company, bool Open)
{
    const qint32 id = Company ? Company->GetId() : 0;
    if (id <= 0)
        return fail(QStringLiteral("企业尚未保存，没有企业编号，无法记录其注册状态。"), "SetRegistrationOpen");
    auto access = access_.lock();
    if (!access)
        return fail(QStringLiteral("主机服务已关闭，无法记录企业注册状态。"), "SetRegistrationOpen");
    const QString sql = Open ? QStringLiteral("INSERT OR IGNORE INTO KJYWRZCWWC (KJYWRID) VALUES (?)")
                             : QStringLiteral("DELETE FROM KJYWRZCWWC WHERE KJYWRID = ?");
    THostSqlResult result;
    if (!RunHostSql(*access->DBAccess()->connection(), sql, {id}, result))
        return fail(QStringLiteral("记录企业注册状态失败：") + result.error, "SetRegistrationOpen");
    return 0;
}

std::optional<TKjywrInfoManager::TChangeStamp> TKjywrInfoManager::changeStamp(TDBConnection& connection, sqlite3* db)
{
    TChangeStamp stamp;
    stamp.ownChanges = sqlite3_total_changes64(db);
    if (!pragmaValue(connection, db, "PRAGMA data_version", stamp.otherCommits)
        || !pragmaValue(connection, db, "PRAGMA schema_version", stamp.schema))
        return std::nullopt;
    return stamp;
}

std::shared_ptr<const TKjywrInfoManager::TSharedRead> TKjywrInfoManager::readShared(TDBConnection& connection,
                                                                                    sqlite3* db, const QByteArray& sql,
                                                                                    const QString& nsrsbh,
                                                                                    QString& error)
{
    // Taken in the same read transaction as the rows, so that both see the same commits. None
    // inside a transaction of the caller's, which may still be rolled back.
    const TReadTransaction transaction(connection, db);
    const std::optional<TChangeStamp> stamp =
        transaction.Began() ? changeStamp(connection, db) : std::optional<TChangeStamp>();
    std::lock_guard guard(lock_);
    std::erase_if(sharedReads_, [](const TSharedReadEntry& entry) { return entry.rows.expired(); });
    const auto same = [&](const TSharedReadEntry& entry) { return entry.sql == sql && entry.nsrsbh == nsrsbh; };
    for (const TSharedReadEntry& entry : sharedReads_) {
        if (stamp && same(entry) && entry.stamp == *stamp) {
            if (auto rows = entry.rows.lock())
                return rows;
        }
    }
    auto read = std::make_shared<TSharedRead>();
    if (!readRows(connection, db, sql, nsrsbh, read->rows, error))
        return nullptr;
    rowsRead_ += qint64(read->rows.size());
    std::erase_if(sharedReads_, same);
    if (stamp)
        sharedReads_.push_back({sql, nsrsbh, *stamp, read});
    return read;
}

qint64 TKjywrInfoManager::RowsRead() const
{
    std::lock_guard guard(lock_);
    return rowsRead_;
}

void TKjywrInfoManager::SetListOrder(TListOrder Order)
{
    std::lock_guard guard(lock_);
    listOrder_ = Order;
}

QString TKjywrInfoManager::lastError() const
{
    std::lock_guard guard(lock_);
    return lastError_;
}
