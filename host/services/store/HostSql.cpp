#include "host/services/store/HostSql.h"

#include "host/services/store/TDBAccess.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

bool RunHostSql(TDBConnection& conn, const QString& sql, const QVariantList& values, THostSqlResult& result)
{
    result = THostSqlResult();
    const bool reached = conn.withDatabase([&](QSqlDatabase& db) {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!q.prepare(sql)) {
            result.error = q.lastError().text();
            return false;
        }
        for (const QVariant& v : values) {
            // A null QString would bind as NULL; the host's text columns are NOT NULL.
            if (v.typeId() == QMetaType::QString && v.toString().isNull())
                q.addBindValue(QString::fromLatin1(""));
            else
                q.addBindValue(v);
        }
        if (!q.exec()) {
            result.error = q.lastError().text();
            return false;
        }
        while (q.isSelect() && q.next())
            result.rows.push_back(q.record());
        if (q.lastError().isValid()) {
            result.error = q.lastError().text();
            result.rows.clear();
            return false;
        }
        result.rowsAffected = q.numRowsAffected();
        result.lastInsertId = q.lastInsertId();
        return true;
    });
    if (!reached && result.error.isEmpty())
        result.error = conn.lastError();
    return reached;
}
