#pragma once

#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <vector>

class TDBConnection;

// What one statement with bound values answered.
struct THostSqlResult
{
    std::vector<QSqlRecord> rows;
    QVariant lastInsertId;
    int rowsAffected = 0;
    QString error; // the database's text; holds no value, the values never enter the statement text
};

// Runs one statement on the host's own connection with its values bound in order to the "?"
// placeholders, a null text as an empty one. False with result.error when the statement fails or
// the file is not open.
bool RunHostSql(TDBConnection& conn, const QString& sql, const QVariantList& values, THostSqlResult& result);
