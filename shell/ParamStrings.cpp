#include "shell/ParamStrings.h"

#include "shell/intf/ParamCodec.h"

namespace {

QStringView itemName(QStringView item)
{
    return paramcodec::ItemName(item);
}

// Whether an item of that name with a value separator is in the text: one pass, checking only
// where an item starts, so that appending to a long text stays cheap.
bool hasItem(QStringView all, QStringView name)
{
    // An item's name holds neither separator: such a name is never found.
    if (name.contains(ITEM_SEPARATOR) || name.contains(VALUE_SEPARATOR))
        return false;
    const qsizetype n = name.size();
    for (qsizetype start = 0; start < all.size();) {
        if (start + n < all.size() && all[start + n] == VALUE_SEPARATOR && SameParamName(all.mid(start, n), name))
            return true;
        const auto end = all.indexOf(ITEM_SEPARATOR, start);
        if (end < 0)
            break;
        start = end + 1;
    }
    return false;
}

} // namespace

bool SameParamName(QStringView a, QStringView b)
{
    return paramcodec::SameName(a, b);
}

QString ReplaceAllText(const QString& S, const QString& Old, const QString& New, bool CaseSensitive)
{
    if (Old.isEmpty())
        return S;
    QString result = S;
    result.replace(Old, New, CaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
    return result;
}

QString EncodeParamValue(const QString& Value)
{
    return paramcodec::EncodeValue(Value);
}

QString DecodeParamValue(const QString& Value)
{
    return paramcodec::DecodeValue(Value);
}

QString GetItemValue(QStringView Item, QStringView Name)
{
    return paramcodec::ItemValue(Item, Name).toString();
}

QString GetParamValue(const QString& Params, const QString& Name)
{
    return paramcodec::FindValue(Params, Name);
}

void SplitString(const QString& S, QStringList& List, const QString& Separator)
{
    if (Separator.isEmpty()) {
        if (!S.isEmpty())
            List.append(S);
        return;
    }
    const QStringView all(S);
    qsizetype start = 0;
    for (;;) {
        const auto end = all.indexOf(Separator, start);
        const QStringView piece = end < 0 ? all.mid(start) : all.mid(start, end - start);
        if (!piece.isEmpty())
            List.append(piece.toString());
        if (end < 0)
            return;
        start = end + Separator.size();
    }
}

QString SetParamValue(const QString& Params, const QString& Name, const QString& Value)
{
    const QString encoded = EncodeParamValue(Value);
    if (Params.isEmpty())
        return Name + VALUE_SEPARATOR + encoded;

    const QStringView all(Params);
    if (!hasItem(all, Name)) {
        // One allocation and one copy of the text: appending stays linear in its length.
        const bool separated = Params.endsWith(ITEM_SEPARATOR);
        QString result;
        result.reserve(Params.size() + (separated ? 0 : 1) + Name.size() + 1 + encoded.size());
        result += Params;
        if (!separated)
            result += ITEM_SEPARATOR;
        result += Name;
        result += VALUE_SEPARATOR;
        result += encoded;
        return result;
    }

    // Rebuild: every item followed by ";", empty items dropped, the first match replaced.
    QString result;
    result.reserve(Params.size() + encoded.size() + 2);
    bool replaced = false;
    for (qsizetype start = 0; start <= all.size();) {
        const auto end = all.indexOf(ITEM_SEPARATOR, start);
        const QStringView item = end < 0 ? all.mid(start) : all.mid(start, end - start);
        if (!item.isEmpty()) {
            if (!replaced && item.contains(VALUE_SEPARATOR) && SameParamName(itemName(item), Name)) {
                replaced = true;
                if (!encoded.isEmpty()) {
                    result += itemName(item);
                    result += VALUE_SEPARATOR;
                    result += encoded;
                    result += ITEM_SEPARATOR;
                }
            } else {
                result += item;
                result += ITEM_SEPARATOR;
            }
        }
        if (end < 0)
            break;
        start = end + 1;
    }
    return result;
}

namespace {
bool secretName(QStringView name)
{
    const QString n = name.trimmed().toString().toLower();
    for (const char* word : {"ticket", "token", "pass", "pwd"}) {
        if (n.contains(QLatin1String(word)))
            return true;
    }
    return n.endsWith(QLatin1String("mm"));
}
} // namespace

QString MaskSecretParams(const QString& Params)
{
    QString result;
    result.reserve(Params.size());
    const QStringView all(Params);
    for (qsizetype start = 0; start <= all.size();) {
        const auto end = all.indexOf(ITEM_SEPARATOR, start);
        const QStringView item = end < 0 ? all.mid(start) : all.mid(start, end - start);
        const auto eq = item.indexOf(VALUE_SEPARATOR);
        if (eq >= 0 && secretName(item.left(eq)) && eq + 1 < item.size()) {
            result += item.left(eq + 1);
            result += QLatin1String("***");
        } else {
            result += item;
        }
        if (end < 0)
            break;
        result += ITEM_SEPARATOR;
        start = end + 1;
    }
    return result;
}
