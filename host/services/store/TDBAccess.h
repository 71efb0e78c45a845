#pragma once

#include "host/services/HostServicesGlobal.h"

#include "shell/intf/f_DBAccessIntf.h"

#include <QMap>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

class IDebugger;
class QSqlQuery;
struct sqlite3;
struct sqlite3_stmt;

// One open SQLite file, shared by the access object and the queries and commands it hands out.
// SQL text runs one statement per call; the calls are serialised. Values reach a statement bound to
// its ":NAME" placeholders, never as text.
class QVSERVICES_EXPORT TDBConnection
{
public:
    TDBConnection(const QString& fileName, std::shared_ptr<IDebugger> debugger);
    ~TDBConnection();
    TDBConnection(const TDBConnection&) = delete;
    TDBConnection& operator=(const TDBConnection&) = delete;

    struct Rows
    {
        QStringList names;
        std::vector<std::vector<QVariant>> rows;
    };
    // Values of ":NAME" placeholders, by NAME.
    using Params = QMap<QString, QString>;

    bool isOpen() const { return open_; }
    // The file is there but is no database, or a damaged one; it is left as it is.
    bool isDamaged() const { return damaged_; }
    QString fileName() const { return fileName_; }
    // A SELECT (or WITH ... SELECT); false on error or when the text is not one query.
    bool select(const QString& sql, Rows& result, const Params& params = {});
    // One statement of any kind; false on error or when the text holds more than one statement.
    bool execute(const QString& sql, const Params& params = {});
    // One transaction at a time on the connection; false when one is open already or SQLite refuses.
    bool beginTransaction();
    bool commitTransaction();
    void rollbackTransaction();
    QString lastError() const;

    // The number of statements in the text: semicolons outside quotes and comments, a trailing one
    // not counted. Empty text has none.
    static int statementCount(const QString& sql);
    // The SQL literal of a text value: single quotes doubled, enclosed in single quotes.
    static QString quote(const QString& value);

    // Host side: work runs on the open database under the connection's lock, for statements whose
    // values are bound. False, without running it, when the file is not open.
    bool withDatabase(const std::function<bool(QSqlDatabase& db)>& work);
    // Only inside withDatabase's work: the statement of the host's own fixed text sql on Handle,
    // prepared once per connection and kept, without bindings and reset when handed out; the work
    // resets it when done. Null, with Error set, when SQLite refuses the text.
    sqlite3_stmt* keptStatement(sqlite3* Handle, const QByteArray& sql, QString& Error);

private:
    bool prepareText(const QString& sql, bool mustSelect);
    bool run(QSqlQuery& q, const QString& sql, const Params& params);
    void createSchema();
    void setError(const QString& sql, const QString& error);
    // Why nothing can run: the file named, in Chinese when it is damaged.
    QString notOpenText() const;

    mutable std::mutex lock_;
    std::shared_ptr<IDebugger> debugger_;
    QString fileName_;
    QString connectionName_;
    QSqlDatabase db_;
    std::map<QByteArray, sqlite3_stmt*> statements_;
    bool open_ = false;
    bool damaged_ = false;
    bool inTransaction_ = false;
    QString lastError_;
};

// The host's database: "qvhost.db" in the data folder, with the company tables the module uses.
class QVSERVICES_EXPORT TDBAccess : public TInterfacedObject<IDBAccess>
{
public:
    // Opens (creating if needed) the given file; failures go to debugger's error log. The
    // connection is the file's one for the whole process, made by the first access to it.
    explicit TDBAccess(const QString& fileName, std::shared_ptr<IDebugger> debugger = nullptr);

    std::shared_ptr<IDBQuery> NewQuery(void* Reserved = nullptr) override;
    std::shared_ptr<IDBCommand> NewCommand(void* Reserved = nullptr) override;

    // Host side.
    std::shared_ptr<TDBConnection> connection() const { return conn_; }
    QString lastError() const { return conn_->lastError(); }
    static QString fileNameIn(const QString& dataFolder);

private:
    std::shared_ptr<TDBConnection> conn_;
};

class QVSERVICES_EXPORT TDBCommand : public TInterfacedObject<IDBCommand>
{
public:
    explicit TDBCommand(std::shared_ptr<TDBConnection> conn);
    ~TDBCommand() override;

    void SetParam(const QString& Name, const QString& Value) override;
    void ClearParams() override;
    bool Execute(const QString& SQL) override;
    bool StartTransaction() override;
    bool Commit() override;
    void Rollback() override;

    QString lastError() const { return lastError_; }

private:
    std::shared_ptr<TDBConnection> conn_;
    TDBConnection::Params params_;
    bool ownsTransaction_ = false;
    QString lastError_;
};

// The rows of the last Open, kept in memory; the cursor walks them.
class QVSERVICES_EXPORT TDBQuery : public TInterfacedObject<IDBQuery>
{
public:
    explicit TDBQuery(std::shared_ptr<TDBConnection> conn);

    void SetParam(const QString& Name, const QString& Value) override;
    void ClearParams() override;
    std::shared_ptr<IDBFields> GetFields() override;
    bool Open(const QString& SQL) override;
    bool Eof() override;
    void First() override;
    void Next() override;

    // Host side.
    qint32 recordCount() const { return static_cast<qint32>(data_.rows.size()); }
    QString lastError() const { return lastError_; }

private:
    std::shared_ptr<TDBConnection> conn_;
    TDBConnection::Params params_;
    TDBConnection::Rows data_;
    std::size_t row_ = 0;
    QString lastError_;
};

// The fields of one row, as they were when asked for.
class QVSERVICES_EXPORT TDBFields : public TInterfacedObject<IDBFields>
{
public:
    TDBFields() = default;
    TDBFields(QStringList names, std::vector<QVariant> values);

    // Names compare ignoring case, as SQLite's do; null for a name the row does not have.
    std::shared_ptr<IDBField> FieldByName(const QString& Name) override;

    qint32 count() const { return static_cast<qint32>(names_.size()); }

private:
    QStringList names_;
    std::vector<QVariant> values_;
};

class QVSERVICES_EXPORT TDBField : public TInterfacedObject<IDBField>
{
public:
    TDBField() = default;
    TDBField(QString name, QVariant value);

    // 0 for NULL and for a text that is not a number; decimals are cut.
    qint32 AsInteger() override;
    // Empty for NULL.
    QString AsString() override;

    QString name() const { return name_; }
    bool isNull() const { return value_.isNull(); }

private:
    QString name_;
    QVariant value_;
};
