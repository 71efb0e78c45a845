#pragma once

#include "host/services/HostServicesGlobal.h"

#include "shell/intf/f_ListIntf.h"

#include <QHash>
#include <QList>

// The host's string list: texts with an integer object each; "name=value" texts are found by name.
// The hashed variant keeps an index of names, so look-ups do not walk the list.
class QVSERVICES_EXPORT TStringList : public TInterfacedObject<IStringList>
{
public:
    explicit TStringList(bool hashed = false, qint32 hashSize = 0);

    qint32 Count() override;
    qint32 GetObject(qint32 Index) override;
    QString GetText(qint32 Index) override;
    qint32 IndexOfName(const QString& Name) override;
    void Add(const QString& S) override;
    qint32 IndexOf(const QString& S) override;

    // Host side only.
    void AddObject(const QString& S, qint32 Object);

private:
    struct Item
    {
        QString text;
        qint32 object = 0;
    };
    static QString nameKey(const QString& text);

    bool hashed_;
    QList<Item> items_;
    QHash<QString, qint32> byName_;
};
