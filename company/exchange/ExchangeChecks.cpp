#include "company/exchange/ExchangeChecks.h"

#include "shell/intf/TaxpayerIdRule.h"

namespace exchange {

namespace {

bool isAsciiLetterOrDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

} // namespace

bool IsValidActionCode(const QString& Code)
{
    if (Code.isEmpty() || Code.size() > 16)
        return false;
    for (const QChar c : Code) {
        if (!isAsciiLetterOrDigit(c) && c != u'_')
            return false;
    }
    return true;
}

bool IsValidTaxpayerId(const QString& Nsrsbh)
{
    return taxpayerid::IsValid(Nsrsbh);
}

QString MaskSecret(const QString& Secret)
{
    return Secret.left(4) + QStringLiteral("***") + QString::number(Secret.size());
}

QString PreviousMonth(const QDate& Today)
{
    // The day before the first of the month.
    return QDate(Today.year(), Today.month(), 1).addDays(-1).toString(QStringLiteral("yyyyMM"));
}

QString XmlEscape(const QString& Text)
{
    QString out;
    out.reserve(Text.size());
    for (const QChar c : Text) {
        switch (c.unicode()) {
        case u'&':
            out += QLatin1String("&amp;");
            break;
        case u'<':
            out += QLatin1String("&lt;");
            break;
        case u'>':
            out += QLatin1String("&gt;");
            break;
        case u'"':
            out += QLatin1String("&quot;");
            break;
        case u'\'':
            out += QLatin1String("&apos;");
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace exchange
