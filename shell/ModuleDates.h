#pragma once

#include <QChar>
#include <QDateTime>
#include <QString>

// The module date settings: "-" and ":" separators, year-month-day order, 24-hour times.
struct TDateSettings
{
    QChar dateSeparator;
    QChar timeSeparator;
    QString shortDateFormat;
    QString longDateFormat;
    QString shortTimeFormat;
};
const TDateSettings& ModuleDateSettings();
// Built once at module start.
void BuildModuleDateSettings();

// Lenient conversion of the many ways dates are written (2024年1月5日, 2024.01.05, 20240105 ...);
// the result does not depend on the machine's locale. Failure is logged and raised.
QDateTime StrToDateTimeEx(const QString& Text);
QDateTime ParseDateText(const QString& Text);
// The date and time as the module writes them ("yyyy-m-d hh:nn:ss"), readable by StrToDateTimeEx.
QString DateTimeToModuleText(const QDateTime& Value);
