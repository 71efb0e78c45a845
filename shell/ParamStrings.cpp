#include "shell/ParamStrings.h"

#include "platform/Gbk.h"

namespace {

QStringView itemName(QStringView item)
{
    const auto eq = item.indexOf(VALUE_SEPARATOR);
    return eq < 0 ? QStringView() : item.left(eq);
}

} // namespace

bool SameParamName(QStringView a, QStringView b)
{
    return gbk::equalsIgnoreAsciiCase(a, b);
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
    QString s = Value;
    s.replace(QStringLiteral("="), QStringLiteral("&eq%"));
    s.replace(QStringLiteral(";"), QStringLiteral("&lim%"));
    return s;
}

QString DecodeParamValue(const QString& Value)
{
    QString s = Value;
    s.replace(QStringLiteral("&eq%"), QStringLiteral("="));
    s.replace(QStringLiteral("&lim%"), QStringLiteral(";"));
    return s;
}

QString GetItemValue(QStringView Item, QStringView Name)
{
    const auto eq = Item.indexOf(VALUE_SEPARATOR);
    if (eq < 0)
        return {};
    if (!SameParamName(Item.left(eq), Name))
        return {};
    return Item.mid(eq + 1).toString();
}

// One pass over the text: items are views, nothing is copied until the answer is found.
QString GetParamValue(const QString& Params, const QString& Name)
{
    const QStringView all(Params);
    qsizetype start = 0;
    for (;;) {
        const auto end = all.indexOf(ITEM_SEPARATOR, start);
        const QStringView item = end < 0 ? all.mid(start) : all.mid(start, end - start);
        const QString value = GetItemValue(item, Name);
        if (end < 0 || !value.isEmpty())
            return DecodeParamValue(value);
        start = end + 1;
    }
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
    // First pass: is there an item of that name?
    bool found = false;
    for (qsizetype start = 0; start <= all.size() && !found;) {
        const auto end = all.indexOf(ITEM_SEPARATOR, start);
        const QStringView item = end < 0 ? all.mid(start) : all.mid(start, end - start);
        if (!item.isEmpty() && SameParamName(itemName(item), Name) && item.contains(VALUE_SEPARATOR))
            found = true;
        if (end < 0)
            break;
        start = end + 1;
    }

    if (!found) {
        QString result = Params;
        if (!result.endsWith(ITEM_SEPARATOR))
            result += ITEM_SEPARATOR;
        return result + Name + VALUE_SEPARATOR + encoded;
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
