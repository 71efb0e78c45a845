#include "host/services/TListFactory.h"

#include "host/services/TNamedList.h"
#include "host/services/TStringList.h"

std::shared_ptr<INamedList> TListFactory::NewNamedList(qint32)
{
    return std::make_shared<TNamedList>();
}

std::shared_ptr<IStringList> TListFactory::NewHashedStringList(qint32 HashSize)
{
    return std::make_shared<TStringList>(true, HashSize);
}

std::shared_ptr<IStringList> TListFactory::NewStringList()
{
    return std::make_shared<TStringList>();
}
