#pragma once

#include "host/services/HostServicesGlobal.h"

#include "shell/intf/f_GlobalVarIntf.h"

#include <QList>
#include <QString>

#include <mutex>

// The host's named global values of one session, in the order they were added; names compare
// ignoring the case of A to Z, as the host's names do.
class QVSERVICES_EXPORT TGlobalVarList : public TInterfacedObject<IGlobalVarList>
{
public:
    // A name already there keeps its place and takes the new value. Flag is not read.
    void AddValue(const QString& Name, QString& Value, qint32 Flag = 0) override;
    qint32 IndexOf(const QString& Name) override;

    // Host side: the value of a name; empty when there is none.
    QString Value(const QString& name) const;

private:
    qint32 indexLocked(const QString& name) const;

    mutable std::mutex lock_;
    QList<std::pair<QString, QString>> values_;
};
