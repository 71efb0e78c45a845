#pragma once

#include <QDate>
#include <QString>

// Checks on what comes from outside the module before it names a file, enters a request or
// reaches the database, and the small texts of the exchanges with the tax authority.
namespace exchange {

// A reply's action code names a file: letters, digits and "_", 1 to 16 of them.
bool IsValidActionCode(const QString& Code);
// A taxpayer id as registration accepts it: ASCII letters and digits, 1 to 20 of them (the rule
// the host applies too, taxpayerid::IsValid).
bool IsValidTaxpayerId(const QString& Nsrsbh);
// A secret as traces show it: its first 4 characters, "***", its length.
QString MaskSecret(const QString& Secret);
// Year and month of the month before Today's, "YYYYMM" (January 2027 gives "202612").
QString PreviousMonth(const QDate& Today);
// Text for element content and attribute values: & < > " ' as character references.
QString XmlEscape(const QString& Text);

} // namespace exchange
