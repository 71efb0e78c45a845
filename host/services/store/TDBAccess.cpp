#include "host/services/store/TDBAccess.h"

#include "host/services/files/HostFiles.h"
#include "shell/intf/f_DebugIntf.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <sqlite3.h>

#include <atomic>
#include <map>

namespace {

// The module's tables. Columns are text unless they hold counts, flags or ids; the company
// record columns follow the names the module reads (KJYWRID, KJYWRBM, DJXH, SWDJZH, YXBZ ...).
struct TSchemaObject
{
    const char* name; // of the table or index the statement makes
    const char* sql;
};
// clang-format off
const TSchemaObject SCHEMA[] = {
    {"KJYWRXXB", "CREATE TABLE IF NOT EXISTS KJYWRXXB ("
    " KJYWRID INTEGER PRIMARY KEY AUTOINCREMENT,"
    " KJYWRBM TEXT NOT NULL DEFAULT '',"  // taxpayer id
    " KJYWRMC TEXT NOT NULL DEFAULT '',"  // name
    " NSRSBH TEXT NOT NULL DEFAULT '',"   // taxpayer id as the tax authority holds it
    " SWDJZH TEXT NOT NULL DEFAULT '',"   // tax registration number
    " DJXH TEXT NOT NULL DEFAULT '',"     // registration serial number
    " DZBSZHH TEXT NOT NULL DEFAULT '',"  // online filing account
    " FDDBR TEXT NOT NULL DEFAULT '',"    // legal person
    " DZ TEXT NOT NULL DEFAULT '',"       // address
    " LXDH TEXT NOT NULL DEFAULT '',"     // phone
    " ZGSWJG TEXT NOT NULL DEFAULT '',"   // tax office
    " ZGSWKFJ TEXT NOT NULL DEFAULT '',"  // tax branch office
    " DJZCLX TEXT NOT NULL DEFAULT '',"   // registration type
    " DJRQ REAL NOT NULL DEFAULT 0,"      // registration date
    " NSRZT TEXT NOT NULL DEFAULT '',"    // taxpayer state
    " CAID TEXT NOT NULL DEFAULT '',"
    " ZCMS INTEGER NOT NULL DEFAULT 0,"   // register mode
    " FZJGZT INTEGER NOT NULL DEFAULT 0," // branch status
    " FZJGBH TEXT NOT NULL DEFAULT '',"   // branch number
    " FZJGMC TEXT NOT NULL DEFAULT '',"   // branch name
    " SFQYFZJG INTEGER NOT NULL DEFAULT 0," // branches enabled
    " BZ TEXT NOT NULL DEFAULT '',"       // remark
    " YXBZ INTEGER NOT NULL DEFAULT 1"    // 1 = valid
    ")"},
    {"KJYWRXXB_KJYWRBM", "CREATE INDEX IF NOT EXISTS KJYWRXXB_KJYWRBM ON KJYWRXXB (KJYWRBM)"},
    {"KJYWRXXB_DJXH", "CREATE INDEX IF NOT EXISTS KJYWRXXB_DJXH ON KJYWRXXB (DJXH)"},
    // The company's further data by name and value, keyed by the taxpayer id like the record.
    {"KJYWRXXBMFB", "CREATE TABLE IF NOT EXISTS KJYWRXXBMFB ("
    " ID INTEGER PRIMARY KEY AUTOINCREMENT,"
    " KJYWRID INTEGER NOT NULL DEFAULT 0,"
    " KJYWRBM TEXT NOT NULL DEFAULT '',"
    " XMMC TEXT NOT NULL DEFAULT '',"
    " XMZ TEXT NOT NULL DEFAULT ''"
    ")"},
    {"KJYWRXXBMFB_KJYWRBM", "CREATE INDEX IF NOT EXISTS KJYWRXXBMFB_KJYWRBM ON KJYWRXXBMFB (KJYWRBM)"},
    // The host's own: companies whose registration wizard has not reached its end yet.
    {"KJYWRZCWWC", "CREATE TABLE IF NOT EXISTS KJYWRZCWWC ("
    " KJYWRID INTEGER PRIMARY KEY"
    ")"},
    // Natural persons of the company.
    {"NSRJCXXZB", "CREATE TABLE IF NOT EXISTS NSRJCXXZB ("
    " NSRID INTEGER PRIMARY KEY AUTOINCREMENT,"
    " KJYWRID INTEGER NOT NULL DEFAULT 0,"
    " XM TEXT NOT NULL DEFAULT '',"   // name
    " ZZLX INTEGER NOT NULL DEFAULT 0," // ID type code
    " ZZHM TEXT NOT NULL DEFAULT '',"  // ID number
    " GJ TEXT NOT NULL DEFAULT '',"    // nationality
    " XB TEXT NOT NULL DEFAULT '',"    // sex
    " CSRQ TEXT NOT NULL DEFAULT '',"  // birth date
    " SJHM TEXT NOT NULL DEFAULT '',"  // mobile
    " YXBZ INTEGER NOT NULL DEFAULT 1"
    ")"},
    // The host's own: the installation's one tax officer and its local log-in password.
    {"CZYXX", "CREATE TABLE IF NOT EXISTS CZYXX ("
    " CZYID INTEGER PRIMARY KEY CHECK (CZYID = 1),"
    " XM TEXT NOT NULL DEFAULT '',"       // name
    " SJ TEXT NOT NULL DEFAULT '',"       // mobile
    " GDDH TEXT NOT NULL DEFAULT '',"     // fixed telephone
    " GW TEXT NOT NULL DEFAULT '',"       // position
    " LXDZ TEXT NOT NULL DEFAULT '',"     // contact address
    " QYDLMM INTEGER NOT NULL DEFAULT 0," // log-in password on
    " DLMM TEXT NOT NULL DEFAULT '',"     // crypto_pwhash string, never the password
    " JZMM INTEGER NOT NULL DEFAULT 0,"   // remember the password
    " BCMM TEXT NOT NULL DEFAULT ''"      // the remembered password sealed with the installation key
    ")"},
};
// clang-format on

std::atomic<quint64> connectionCounter{0};

// SQLite's answer for a file that is no database, or one whose pages do not hold together.
bool isDamage(const QSqlError& error)
{
    bool number = false;
    const int code = error.nativeErrorCode().toInt(&number) & 0xff;
    return number && (code == SQLITE_NOTADB || code == SQLITE_CORRUPT);
}

enum class Scan
{
    Normal,
    Single,
    Double,
    Backtick,
    Bracket,
    LineComment,
    BlockComment
};

// The first word of the statement, comments, blanks and opening brackets skipped, upper case.
QString firstWord(const QString& sql)
{
    qsizetype i = 0;
    const qsizetype n = sql.size();
    while (i < n) {
        const QChar c = sql[i];
        if (c.isSpace() || c == u'(') {
            ++i;
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            while (i < n && sql[i] != u'\n')
                ++i;
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            const auto end = sql.indexOf(QStringLiteral("*/"), i + 2);
            i = end < 0 ? n : end + 2;
        } else {
            break;
        }
    }
    qsizetype j = i;
    while (j < n && (sql[j].isLetter() || sql[j] == u'_'))
        ++j;
    return sql.mid(i, j - i).toUpper();
}

} // namespace

// --- connection ---------------------------------------------------------------------------

TDBConnection::TDBConnection(const QString& fileName, std::shared_ptr<IDebugger> debugger)
    : debugger_(std::move(debugger))
    , fileName_(fileName)
    , connectionName_(QStringLiteral("qvhost-db-%1").arg(++connectionCounter))
{
    // SQLite makes the file with the umask's rights; its journals take the rights of this file.
    hostfiles::makePrivateFile(fileName);
    db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName_);
    db_.setDatabaseName(fileName);
    // Another process (the host program beside a test tool) may hold the file for a moment.
    db_.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    open_ = db_.open();
    if (!open_) {
        setError(QString(), db_.lastError().text());
        return;
    }
    createSchema();
}

TDBConnection::~TDBConnection()
{
    // SQLite keeps a file open while one of its statements is alive.
    for (auto& [sql, statement] : statements_)
        sqlite3_finalize(statement);
    statements_.clear();
    db_.close();
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(connectionName_);
}

void TDBConnection::createSchema()
{
    // A database that has every table and index is left alone; a new or older one gets what it
    // lacks in one transaction, so that a first start syncs the file once, not once a statement.
    QSqlQuery q(db_);
    QString statement = QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('table', 'index')");
    QSqlError error;
    if (q.exec(statement)) {
        QSet<QString> present;
        while (q.next())
            present.insert(q.value(0).toString());
        QStringList missing;
        for (const TSchemaObject& object : SCHEMA) {
            if (!present.contains(QLatin1String(object.name)))
                missing << QString::fromLatin1(object.sql);
        }
        if (missing.isEmpty())
            return;
        statement = QStringLiteral("BEGIN");
        if (!db_.transaction()) {
            error = db_.lastError();
        } else {
            for (const QString& sql : std::as_const(missing)) {
                statement = sql;
                if (!q.exec(sql)) {
                    error = q.lastError();
                    break;
                }
            }
            if (!error.isValid()) {
                statement = QStringLiteral("COMMIT");
                if (db_.commit())
                    return;
                error = db_.lastError();
            }
            db_.rollback();
        }
    } else {
        error = q.lastError();
    }
    open_ = false;
    // Kept as it is: no table is made in it and nothing of it is written over.
    damaged_ = isDamage(error);
    setError(statement,
             damaged_ ? notOpenText() + QStringLiteral("（") + error.text() + QStringLiteral("）") : error.text());
    if (damaged_)
        lastError_ = notOpenText();
}

QString TDBConnection::notOpenText() const
{
    return damaged_ ? QStringLiteral("数据库文件%1已损坏，无法打开。").arg(fileName_)
                    : QStringLiteral("the database %1 is not open").arg(fileName_);
}

void TDBConnection::setError(const QString& sql, const QString& error)
{
    lastError_ = error;
    // The statement goes to the log, not its values' meaning: the module quotes, the host logs.
    if (debugger_)
        debugger_->LogError(QStringLiteral("[TDBAccess]") + error, sql, -1);
}

bool TDBConnection::withDatabase(const std::function<bool(QSqlDatabase&)>& work)
{
    std::lock_guard guard(lock_);
    if (!open_) {
        lastError_ = notOpenText();
        return false;
    }
    return work(db_);
}

sqlite3_stmt* TDBConnection::keptStatement(sqlite3* Handle, const QByteArray& sql, QString& Error)
{
    if (auto found = statements_.find(sql); found != statements_.end()) {
        sqlite3_reset(found->second);
        sqlite3_clear_bindings(found->second);
        return found->second;
    }
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(Handle, sql.constData(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &statement, nullptr)
        != SQLITE_OK) {
        Error = QString::fromUtf8(sqlite3_errmsg(Handle));
        sqlite3_finalize(statement);
        return nullptr;
    }
    statements_.emplace(sql, statement);
    return statement;
}

QString TDBConnection::lastError() const
{
    std::lock_guard guard(lock_);
    return lastError_;
}

int TDBConnection::statementCount(const QString& sql)
{
    int count = 0;
    bool content = false;
    Scan state = Scan::Normal;
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = sql[i];
        const QChar next = i + 1 < n ? sql[i + 1] : QChar();
        switch (state) {
        case Scan::Normal:
            if (c == u';') {
                if (content)
                    ++count;
                content = false;
            } else if (c == u'-' && next == u'-') {
                state = Scan::LineComment;
                ++i;
            } else if (c == u'/' && next == u'*') {
                state = Scan::BlockComment;
                ++i;
            } else if (!c.isSpace()) {
                content = true;
                if (c == u'\'')
                    state = Scan::Single;
                else if (c == u'"')
                    state = Scan::Double;
                else if (c == u'`')
                    state = Scan::Backtick;
                else if (c == u'[')
                    state = Scan::Bracket;
            }
            break;
        // A doubled quote inside a quoted text is the quote itself: leaving and re-entering does it.
        case Scan::Single:
            if (c == u'\'')
                state = Scan::Normal;
            break;
        case Scan::Double:
            if (c == u'"')
                state = Scan::Normal;
            break;
        case Scan::Backtick:
            if (c == u'`')
                state = Scan::Normal;
            break;
        case Scan::Bracket:
            if (c == u']')
                state = Scan::Normal;
            break;
        case Scan::LineComment:
            if (c == u'\n')
                state = Scan::Normal;
            break;
        case Scan::BlockComment:
            if (c == u'*' && next == u'/') {
                state = Scan::Normal;
                ++i;
            }
            break;
        }
    }
    if (content)
        ++count;
    return count;
}

QString TDBConnection::quote(const QString& value)
{
    QString v = value;
    v.replace(u'\'', QStringLiteral("''"));
    return u'\'' + v + u'\'';
}

bool TDBConnection::prepareText(const QString& sql, bool mustSelect)
{
    if (!open_) {
        setError(sql, notOpenText());
        return false;
    }
    const int statements = statementCount(sql);
    if (statements != 1) {
        setError(sql,
                 statements == 0 ? QStringLiteral("no statement")
                                 : QStringLiteral("%1 statements in one call; one is run at a time").arg(statements));
        return false;
    }
    if (mustSelect) {
        const QString word = firstWord(sql);
        if (word != QLatin1String("SELECT") && word != QLatin1String("WITH") && word != QLatin1String("VALUES")) {
            setError(sql, QStringLiteral("not a query"));
            return false;
        }
    }
    return true;
}

bool TDBConnection::run(QSqlQuery& q, const QString& sql, const Params& params)
{
    if (params.isEmpty())
        return q.exec(sql);
    if (!q.prepare(sql))
        return false;
    for (auto it = params.cbegin(); it != params.cend(); ++it) {
        const QString placeholder = u':' + it.key();
        // Only the placeholders the statement has; a value it does not use is no error.
        qsizetype at = sql.indexOf(placeholder);
        while (at >= 0) {
            const qsizetype end = at + placeholder.size();
            if (end >= sql.size() || !(sql[end].isLetterOrNumber() || sql[end] == u'_')) {
                // A null QString would bind as NULL; the host's text columns are NOT NULL.
                q.bindValue(placeholder, it.value().isNull() ? QString::fromLatin1("") : it.value());
                break;
            }
            at = sql.indexOf(placeholder, end);
        }
    }
    return q.exec();
}

bool TDBConnection::select(const QString& sql, Rows& result, const Params& params)
{
    std::lock_guard guard(lock_);
    result = Rows();
    if (!prepareText(sql, true))
        return false;
    QSqlQuery guardQuery(db_);
    // A query must not write, even one that starts "WITH ... DELETE".
    guardQuery.exec(QStringLiteral("PRAGMA query_only = 1"));
    bool ok = false;
    {
        QSqlQuery q(db_);
        q.setForwardOnly(true);
        ok = run(q, sql, params);
        if (!ok) {
            setError(sql, q.lastError().text());
        } else if (!q.isSelect()) {
            ok = false;
            setError(sql, QStringLiteral("not a query"));
        } else {
            const QSqlRecord rec = q.record();
            for (int i = 0; i < rec.count(); ++i)
                result.names.append(rec.fieldName(i));
            while (q.next()) {
                std::vector<QVariant> row;
                row.reserve(static_cast<std::size_t>(rec.count()));
                for (int i = 0; i < rec.count(); ++i)
                    row.push_back(q.value(i));
                result.rows.push_back(std::move(row));
            }
            if (q.lastError().isValid()) {
                ok = false;
                setError(sql, q.lastError().text());
            }
        }
    }
    guardQuery.exec(QStringLiteral("PRAGMA query_only = 0"));
    if (!ok)
        result = Rows();
    else
        lastError_.clear();
    return ok;
}

bool TDBConnection::execute(const QString& sql, const Params& params)
{
    std::lock_guard guard(lock_);
    if (!prepareText(sql, false))
        return false;
    QSqlQuery q(db_);
    if (!run(q, sql, params)) {
        setError(sql, q.lastError().text());
        return false;
    }
    lastError_.clear();
    return true;
}

bool TDBConnection::beginTransaction()
{
    std::lock_guard guard(lock_);
    if (!open_ || inTransaction_) {
        setError(QStringLiteral("BEGIN"), open_ ? QStringLiteral("a transaction is open already") : notOpenText());
        return false;
    }
    if (!db_.transaction()) {
        setError(QStringLiteral("BEGIN"), db_.lastError().text());
        return false;
    }
    inTransaction_ = true;
    lastError_.clear();
    return true;
}

bool TDBConnection::commitTransaction()
{
    std::lock_guard guard(lock_);
    if (!inTransaction_) {
        setError(QStringLiteral("COMMIT"), QStringLiteral("no transaction is open"));
        return false;
    }
    if (!db_.commit()) {
        setError(QStringLiteral("COMMIT"), db_.lastError().text());
        db_.rollback();
        inTransaction_ = false;
        return false;
    }
    inTransaction_ = false;
    lastError_.clear();
    return true;
}

void TDBConnection::rollbackTransaction()
{
    std::lock_guard guard(lock_);
    if (!inTransaction_)
        return;
    if (!db_.rollback())
        setError(QStringLiteral("ROLLBACK"), db_.lastError().text());
    inTransaction_ = false;
}

// --- access -------------------------------------------------------------------------------

namespace {
// One connection per file for the whole process: the global access answers a new service on
// each call, and one connection keeps SQLite from locking itself out.
std::shared_ptr<TDBConnection> sharedConnection(const QString& fileName, const std::shared_ptr<IDebugger>& debugger)
{
    static std::mutex lock;
    static std::map<QString, std::weak_ptr<TDBConnection>> connections;
    const QString key = QFileInfo(fileName).absoluteFilePath();
    std::lock_guard guard(lock);
    if (auto existing = connections[key].lock())
        return existing;
    auto conn = std::make_shared<TDBConnection>(key, debugger);
    connections[key] = conn;
    return conn;
}
} // namespace

QString TDBAccess::fileNameIn(const QString& dataFolder)
{
    return QDir(dataFolder).absoluteFilePath(QStringLiteral("qvhost.db"));
}

TDBAccess::TDBAccess(const QString& fileName, std::shared_ptr<IDebugger> debugger)
    : conn_(sharedConnection(fileName, debugger))
{
}

std::shared_ptr<IDBQuery> TDBAccess::NewQuery(void* /*Reserved*/)
{
    return std::make_shared<TDBQuery>(conn_);
}

std::shared_ptr<IDBCommand> TDBAccess::NewCommand(void* /*Reserved*/)
{
    return std::make_shared<TDBCommand>(conn_);
}

// --- command ------------------------------------------------------------------------------

TDBCommand::TDBCommand(std::shared_ptr<TDBConnection> conn)
    : conn_(std::move(conn))
{
}

TDBCommand::~TDBCommand()
{
    Rollback();
}

void TDBCommand::SetParam(const QString& Name, const QString& Value)
{
    params_.insert(Name.startsWith(u':') ? Name.mid(1) : Name, Value);
}

void TDBCommand::ClearParams()
{
    params_.clear();
}

bool TDBCommand::Execute(const QString& SQL)
{
    const bool ok = conn_->execute(SQL, params_);
    lastError_ = ok ? QString() : conn_->lastError();
    return ok;
}

bool TDBCommand::StartTransaction()
{
    ownsTransaction_ = conn_->beginTransaction();
    lastError_ = ownsTransaction_ ? QString() : conn_->lastError();
    return ownsTransaction_;
}

bool TDBCommand::Commit()
{
    if (!ownsTransaction_) {
        lastError_ = QStringLiteral("no transaction of this command is open");
        return false;
    }
    ownsTransaction_ = false;
    const bool ok = conn_->commitTransaction();
    lastError_ = ok ? QString() : conn_->lastError();
    return ok;
}

void TDBCommand::Rollback()
{
    if (!ownsTransaction_)
        return;
    ownsTransaction_ = false;
    conn_->rollbackTransaction();
}

// --- query --------------------------------------------------------------------------------

TDBQuery::TDBQuery(std::shared_ptr<TDBConnection> conn)
    : conn_(std::move(conn))
{
}

void TDBQuery::SetParam(const QString& Name, const QString& Value)
{
    params_.insert(Name.startsWith(u':') ? Name.mid(1) : Name, Value);
}

void TDBQuery::ClearParams()
{
    params_.clear();
}

bool TDBQuery::Open(const QString& SQL)
{
    row_ = 0;
    const bool ok = conn_->select(SQL, data_, params_);
    lastError_ = ok ? QString() : conn_->lastError();
    return ok;
}

bool TDBQuery::Eof()
{
    return row_ >= data_.rows.size();
}

void TDBQuery::First()
{
    row_ = 0;
}

void TDBQuery::Next()
{
    if (row_ < data_.rows.size())
        ++row_;
}

std::shared_ptr<IDBFields> TDBQuery::GetFields()
{
    // Past the last row the fields are still there, with null values, as a data set's are.
    if (row_ < data_.rows.size())
        return std::make_shared<TDBFields>(data_.names, data_.rows[row_]);
    return std::make_shared<TDBFields>(data_.names,
                                       std::vector<QVariant>(static_cast<std::size_t>(data_.names.size())));
}

// --- fields -------------------------------------------------------------------------------

TDBFields::TDBFields(QStringList names, std::vector<QVariant> values)
    : names_(std::move(names))
    , values_(std::move(values))
{
}

std::shared_ptr<IDBField> TDBFields::FieldByName(const QString& Name)
{
    const QString wanted = Name.trimmed();
    for (qsizetype i = 0; i < names_.size(); ++i) {
        if (names_[i].compare(wanted, Qt::CaseInsensitive) == 0) {
            const auto index = static_cast<std::size_t>(i);
            return std::make_shared<TDBField>(names_[i], index < values_.size() ? values_[index] : QVariant());
        }
    }
    return nullptr;
}

TDBField::TDBField(QString name, QVariant value)
    : name_(std::move(name))
    , value_(std::move(value))
{
}

qint32 TDBField::AsInteger()
{
    if (value_.isNull())
        return 0;
    bool ok = false;
    const qint64 v = value_.toLongLong(&ok);
    if (ok)
        return static_cast<qint32>(v);
    const double d = value_.toString().trimmed().toDouble(&ok);
    return ok ? static_cast<qint32>(d) : 0;
}

QString TDBField::AsString()
{
    return value_.isNull() ? QString() : value_.toString();
}
