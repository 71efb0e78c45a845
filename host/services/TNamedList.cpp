#include "host/services/TNamedList.h"

QString TNamedList::GetName(qint32 Index)
{
    return Index >= 0 && Index < items_.size() ? items_[Index].first : QString();
}

void TNamedList::AddObject(const QString& Name, const std::shared_ptr<IInterface>& Item)
{
    items_.append({Name, Item});
}

qint32 TNamedList::IndexOfObject(const void* P)
{
    for (qint32 i = 0; i < items_.size(); ++i) {
        if (items_[i].second.get() == P)
            return i;
    }
    return -1;
}

void TNamedList::Clear()
{
    items_.clear();
}

std::shared_ptr<IInterface> TNamedList::object(qint32 index) const
{
    return index >= 0 && index < items_.size() ? items_[index].second : nullptr;
}
