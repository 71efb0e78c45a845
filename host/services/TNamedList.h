#pragma once

#include "host/services/HostServicesGlobal.h"

#include "shell/intf/f_ListIntf.h"

#include <QList>

// Names with an interface each, in the order added.
class QVSERVICES_EXPORT TNamedList : public TInterfacedObject<INamedList>
{
public:
    QString GetName(qint32 Index) override;
    void AddObject(const QString& Name, const std::shared_ptr<IInterface>& Item) override;
    qint32 IndexOfObject(const void* P) override;
    void Clear() override;

    qint32 count() const { return static_cast<qint32>(items_.size()); }
    std::shared_ptr<IInterface> object(qint32 index) const;

private:
    QList<std::pair<QString, std::shared_ptr<IInterface>>> items_;
};
