#include "host/services/TStringList.h"

TStringList::TStringList(bool hashed, qint32 hashSize)
    : hashed_(hashed)
{
    if (hashed_ && hashSize > 0)
        byName_.reserve(hashSize);
}

QString TStringList::nameKey(const QString& text)
{
    const auto eq = text.indexOf(QLatin1Char('='));
    return (eq < 0 ? text : text.left(eq)).toUpper();
}

qint32 TStringList::Count()
{
    return static_cast<qint32>(items_.size());
}

qint32 TStringList::GetObject(qint32 Index)
{
    return Index >= 0 && Index < items_.size() ? items_[Index].object : 0;
}

QString TStringList::GetText(qint32 Index)
{
    return Index >= 0 && Index < items_.size() ? items_[Index].text : QString();
}

qint32 TStringList::IndexOfName(const QString& Name)
{
    const QString key = Name.toUpper();
    if (hashed_)
        return byName_.value(key, -1);
    for (qint32 i = 0; i < items_.size(); ++i) {
        if (items_[i].text.contains(QLatin1Char('=')) && nameKey(items_[i].text) == key)
            return i;
    }
    return -1;
}

void TStringList::Add(const QString& S)
{
    AddObject(S, 0);
}

void TStringList::AddObject(const QString& S, qint32 Object)
{
    items_.append({S, Object});
    if (hashed_ && S.contains(QLatin1Char('='))) {
        const QString key = nameKey(S);
        if (!byName_.contains(key))
            byName_.insert(key, static_cast<qint32>(items_.size() - 1));
    }
}

qint32 TStringList::IndexOf(const QString& S)
{
    for (qint32 i = 0; i < items_.size(); ++i) {
        if (items_[i].text.compare(S, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}
