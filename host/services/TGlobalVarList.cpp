#include "host/services/TGlobalVarList.h"

#include "platform/Gbk.h"

qint32 TGlobalVarList::indexLocked(const QString& name) const
{
    for (qsizetype i = 0; i < values_.size(); ++i) {
        if (gbk::equalsIgnoreAsciiCase(values_[i].first, name))
            return qint32(i);
    }
    return -1;
}

void TGlobalVarList::AddValue(const QString& Name, QString& Value, qint32 Flag)
{
    Q_UNUSED(Flag)
    std::lock_guard guard(lock_);
    const qint32 i = indexLocked(Name);
    if (i >= 0)
        values_[i].second = Value;
    else
        values_.append({Name, Value});
}

qint32 TGlobalVarList::IndexOf(const QString& Name)
{
    std::lock_guard guard(lock_);
    return indexLocked(Name);
}

QString TGlobalVarList::Value(const QString& name) const
{
    std::lock_guard guard(lock_);
    const qint32 i = indexLocked(name);
    return i >= 0 ? values_[i].second : QString();
}
