#include "shell/intf/ParamCodec.h"

#include "platform/Gbk.h"

namespace paramcodec {

namespace {
constexpr QLatin1StringView EqCode{"&eq%"};
constexpr QLatin1StringView LimCode{"&lim%"};
} // namespace

QString EncodeValue(const QString& value)
{
    QString s = value;
    s.replace(ValueSeparator, EqCode);
    s.replace(ItemSeparator, LimCode);
    return s;
}

QString DecodeValue(const QString& value)
{
    QString s = value;
    s.replace(EqCode, QLatin1StringView("="));
    s.replace(LimCode, QLatin1StringView(";"));
    return s;
}

bool SameName(QStringView a, QStringView b)
{
    return gbk::equalsIgnoreAsciiCase(a, b);
}

QStringView ItemName(QStringView item)
{
    const auto eq = item.indexOf(ValueSeparator);
    return eq < 0 ? QStringView() : item.left(eq);
}

QStringView ItemValue(QStringView item, QStringView name)
{
    const auto eq = item.indexOf(ValueSeparator);
    if (eq < 0 || !SameName(item.left(eq), name))
        return {};
    return item.mid(eq + 1);
}

QString FindValue(QStringView params, QStringView name)
{
    qsizetype start = 0;
    for (;;) {
        const auto end = params.indexOf(ItemSeparator, start);
        const QStringView item = end < 0 ? params.mid(start) : params.mid(start, end - start);
        const QStringView value = ItemValue(item, name);
        if (end < 0 || !value.isEmpty())
            return DecodeValue(value.toString());
        start = end + 1;
    }
}

QString EncodeItem(const QString& name, const QString& value)
{
    return name + ValueSeparator + EncodeValue(value) + ItemSeparator;
}

} // namespace paramcodec
