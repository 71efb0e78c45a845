#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Zip archives in memory: what a request carries and what a reply is made of.
class TTaxSimArchive
{
public:
    struct Entry
    {
        QString name; // as stored, "/" between folders; not checked, so a reply can carry any name
        QByteArray data;
    };

    // Empty on failure.
    static QByteArray Pack(const QList<Entry>& Entries);
    // False when the bytes are not a whole, readable zip archive, or hold more entries or inflate to
    // more than the exchange's limits (shell/intf/ExchangeLimits.h), counted as they are inflated.
    static bool Unpack(const QByteArray& Zip, QList<Entry>& Entries, QString& Error);
};
