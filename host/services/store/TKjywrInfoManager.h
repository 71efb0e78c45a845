#pragma once

#include "host/services/HostServicesGlobal.h"

#include "shell/intf/f_KjywrIntf.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class IDebugger;
class TDBConnection;
class TGlobalAccess;
struct TKjywrRow;
struct sqlite3;

// The host's store of company records (KJYWRXXB), one per host session.
class QVSERVICES_EXPORT TKjywrInfoManager : public TInterfacedObject<IKjywrInfoManager>
{
public:
    TKjywrInfoManager(std::weak_ptr<TGlobalAccess> access, std::shared_ptr<IDebugger> debugger);

    std::shared_ptr<IKjywrInfo> NewKjywrInfo() override;
    std::shared_ptr<IKjywrInfos> NewKjywrInfos() override;
    // The list is emptied (a null list is made) and filled in the list order (SetListOrder). Nsrsbh,
    // trimmed, matches the taxpayer id exactly; empty loads every company. Flag 1 loads the valid
    // records (those the user may enter), 0 every record, those marked invalid included. 0, or -1
    // with lastError for another flag or a database failure. The records are the list's own; while
    // a list of an earlier read of the same companies is held and the database has not changed
    // since, they share that read's rows instead of reading them again.
    qint32 LoadKjywrInfos(std::shared_ptr<IKjywrInfos>& List, const QString& Nsrsbh, qint32 Flag) override;
    // The current company's id as decimal text; false, Id empty, when none is entered.
    bool GetCurrentCompanyId(QString& Id) override;
    // Kept by company id in KJYWRZCWWC; a company without an id is never open.
    qint32 GetRegistrationOpen(const std::shared_ptr<IKjywrInfo>& Company) override;
    qint32 SetRegistrationOpen(const std::shared_ptr<IKjywrInfo>& Company, bool Open) override;

    // Host side.
    QString lastError() const;
    // The order the lists are filled in: by id, the default, or by taxpayer id or by name (the id
    // deciding between equal ones), so that the first listed company need not be the one of the
    // smallest id; by name also among the departments of one taxpayer id.
    enum class TListOrder
    {
        ById,
        ByNsrsbh,
        ByName,
    };
    void SetListOrder(TListOrder Order);

    // How many rows the lists have been read with from the database so far: a read that shares the
    // rows of an earlier one adds none.
    qint64 RowsRead() const;

private:
    // The rows of one read, shared by the records of every list made from it and of later reads of
    // the unchanged table while one of those lists is held.
    struct TSharedRead
    {
        std::vector<std::shared_ptr<const TKjywrRow>> rows;
    };
    // What changes whenever the database file does: the rows this connection has written (the
    // store's statements and the SQL service's alike), the commits of other connections, and the
    // schema.
    struct TChangeStamp
    {
        qint64 ownChanges = 0;
        qint64 otherCommits = 0;
        qint64 schema = 0;

        friend bool operator==(const TChangeStamp&, const TChangeStamp&) = default;
    };
    struct TSharedReadEntry
    {
        QByteArray sql;
        QString nsrsbh;
        TChangeStamp stamp; // when the rows were read
        std::weak_ptr<const TSharedRead> rows;
    };

    qint32 fail(const QString& message, const char* where = "LoadKjywrInfos");
    // Inside a read transaction this connection began. Under the connection's lock.
    static std::optional<TChangeStamp> changeStamp(TDBConnection& connection, sqlite3* db);
    // The rows of sql with nsrsbh bound: those of an earlier read when the database has not changed
    // since and a list still holds them, else read now. Null with error when SQLite refuses. Under
    // the connection's lock.
    std::shared_ptr<const TSharedRead> readShared(TDBConnection& connection, sqlite3* db, const QByteArray& sql,
                                                  const QString& nsrsbh, QString& error);

    const std::weak_ptr<TGlobalAccess> access_;
    const std::shared_ptr<IDebugger> debugger_;
    mutable std::mutex lock_;
    QString lastError_;
    TListOrder listOrder_ = TListOrder::ById;
    std::vector<TSharedReadEntry> sharedReads_;
    qint64 rowsRead_ = 0;
};
