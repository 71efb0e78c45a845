#include "shell/intf/IInterface.h"

#include <QRegularExpression>

QString TGUID::toString() const
{
    QString s = QStringLiteral("{%1-%2-%3-").arg(D1, 8, 16, QLatin1Char('0')).arg(D2, 4, 16, QLatin1Char('0')).arg(D3, 4, 16, QLatin1Char('0'));
    for (int i = 0; i < 8; ++i) {
        if (i == 2)
            s += QLatin1Char('-');
        s += QStringLiteral("%1").arg(D4[static_cast<size_t>(i)], 2, 16, QLatin1Char('0'));
    }
    s += QLatin1Char('}');
    return s.toUpper();
}

TGUID TGUID::fromString(const QString& text)
{
    static const QRegularExpression re(QStringLiteral(
        "^\\{([0-9A-Fa-f]{8})-([0-9A-Fa-f]{4})-([0-9A-Fa-f]{4})-([0-9A-Fa-f]{4})-([0-9A-Fa-f]{12})\\}$"));
    const auto m = re.match(text.trimmed());
    if (!m.hasMatch())
        return {};
    TGUID g;
    g.D1 = m.captured(1).toUInt(nullptr, 16);
    g.D2 = static_cast<quint16>(m.captured(2).toUInt(nullptr, 16));
    g.D3 = static_cast<quint16>(m.captured(3).toUInt(nullptr, 16));
    const QString tail = m.captured(4) + m.captured(5);
    for (int i = 0; i < 8; ++i)
        g.D4[static_cast<size_t>(i)] = static_cast<quint8>(tail.mid(i * 2, 2).toUInt(nullptr, 16));
    return g;
}
