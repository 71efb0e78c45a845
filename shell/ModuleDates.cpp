#include "shell/ModuleDates.h"

#include "platform/Gbk.h"
#include "shell/Exception.h"
#include "shell/TraceLog.h"

#include <QRegularExpression>

#include <optional>

namespace {

TDateSettings gModuleDateSettings;

// The user-locale settings of the last attempt: fixed, so results do not depend on the machine.
const TDateSettings& localeDateSettings()
{
    static const TDateSettings s{u'/', u':', QStringLiteral("yyyy/M/d"), QStringLiteral("yyyy'年'M'月'd'日'"),
                                 QStringLiteral("H:mm:ss")};
    return s;
}

struct Scanner
{
    QStringView s;
    qsizetype pos = 0;

    void skipSpaces()
    {
        while (pos < s.size() && s[pos] == u' ')
            ++pos;
    }
    bool atEnd() const { return pos >= s.size(); }
    bool scanChar(QChar c)
    {
        skipSpaces();
        if (pos < s.size() && s[pos] == c) {
            ++pos;
            return true;
        }
        return false;
    }
    // Up to 4 digits; the digit count is reported so two-digit years can be widened.
    bool scanNumber(int& value, int& digits)
    {
        skipSpaces();
        value = 0;
        digits = 0;
        while (pos < s.size() && s[pos].isDigit() && s[pos].unicode() < 128 && digits < 4) {
            value = value * 10 + (s[pos].unicode() - u'0');
            ++pos;
            ++digits;
        }
        return digits > 0;
    }
};

int widenYear(int year)
{
    // Two-digit years fall in the 100 years around now, 50 back.
    const int now = QDate::currentDate().year();
    const int base = now - 50;
    int y = (base / 100) * 100 + year;
    if (y < base)
        y += 100;
    return y;
}

bool scanDate(Scanner& sc, const TDateSettings& fs, QDate& date)
{
    int n1, n2, n3, l1, l2, l3;
    if (!sc.scanNumber(n1, l1) || !sc.scanChar(fs.dateSeparator) || !sc.scanNumber(n2, l2))
        return false;
    int y, m, d;
    const Scanner before = sc;
    if (sc.scanChar(fs.dateSeparator) && sc.scanNumber(n3, l3)) {
        y = l1 <= 2 ? widenYear(n1) : n1;
        m = n2;
        d = n3;
    } else {
        sc = before;
        y = QDate::currentDate().year();
        m = n1;
        d = n2;
    }
    date = QDate(y, m, d);
    return date.isValid();
}

bool scanTime(Scanner& sc, const TDateSettings& fs, QTime& time)
{
    int h, m, s = 0, ms = 0, l;
    if (!sc.scanNumber(h, l) || !sc.scanChar(fs.timeSeparator) || !sc.scanNumber(m, l))
        return false;
    const Scanner beforeSeconds = sc;
    if (sc.scanChar(fs.timeSeparator)) {
        if (!sc.scanNumber(s, l))
            return false;
        const Scanner beforeMs = sc;
        if (sc.scanChar(u'.')) {
            if (!sc.scanNumber(ms, l))
                sc = beforeMs;
        }
    } else {
        sc = beforeSeconds;
    }
    time = QTime(h, m, s, ms);
    return time.isValid();
}

std::optional<QDateTime> tryConvert(const QString& text, const TDateSettings& fs)
{
    Scanner sc{QStringView(text)};
    QDate date;
    QTime time(0, 0);
    if (scanDate(sc, fs, date)) {
        sc.skipSpaces();
        if (!sc.atEnd() && !scanTime(sc, fs, time))
            return std::nullopt;
    } else {
        // A time alone stands on day zero of the date-time scale.
        sc = Scanner{QStringView(text)};
        if (!scanTime(sc, fs, time))
            return std::nullopt;
        date = QDate(1899, 12, 30);
    }
    sc.skipSpaces();
    if (!sc.atEnd())
        return std::nullopt;
    return QDateTime(date, time);
}

QString cleanDateText(const QString& text)
{
    QString s;
    // The eight positions are bytes of the ANSI text: a Chinese character counts two. A character
    // split by the rewrite is dropped below with every other non-digit.
    const QByteArray ansiText = gbk::fromUnicode(text);
    if (ansiText.size() == 8 && !text.contains(u'-') && !text.contains(u'/') && !text.contains(u'.')) {
        s = gbk::toUnicode(ansiText.left(4) + '-' + ansiText.mid(4, 2) + '-' + ansiText.mid(6, 2));
    } else {
        s = gbk::trim(text);
        s.replace(u'.', u'-');
        s.replace(u'/', u'-');
        s.replace(u'年', u'-');
        s.replace(u'月', u'-');
        s.remove(u'日');
    }
    QString out;
    out.reserve(s.size());
    int dashes = 0;
    for (QChar c : s) {
        if (c == u' ' || c == u':' || (c.isDigit() && c.unicode() < 128)) {
            out += c;
        } else if (c == u'-') {
            if (++dashes <= 2)
                out += c;
        }
    }
    return out;
}

} // namespace

void BuildModuleDateSettings()
{
    gModuleDateSettings = TDateSettings{u'-', u':', QStringLiteral("yyyy-m-d"), QStringLiteral("yyyy-mm-dd"),
                                        QStringLiteral("hh:nn:ss")};
}

const TDateSettings& ModuleDateSettings()
{
    if (gModuleDateSettings.dateSeparator.isNull())
        BuildModuleDateSettings();
    return gModuleDateSettings;
}

QDateTime StrToDateTimeEx(const QString& Text)
{
    // The process-wide settings of the module are its own date settings.
    if (auto v = tryConvert(Text, ModuleDateSettings()))
        return *v;
    const QString cleaned = cleanDateText(Text);
    if (auto v = tryConvert(cleaned, ModuleDateSettings()))
        return *v;
    if (auto v = tryConvert(cleaned, localeDateSettings()))
        return *v;
    LogError(QStringLiteral("%1转为日期失败，当前日期格式：%2").arg(cleaned, localeDateSettings().shortDateFormat));
    throw Exception(QStringLiteral("'%1' is not a valid date and time").arg(cleaned));
}

QDateTime ParseDateText(const QString& Text)
{
    return StrToDateTimeEx(Text);
}

QString DateTimeToModuleText(const QDateTime& Value)
{
    return Value.toString(QStringLiteral("yyyy-M-d hh:mm:ss"));
}

