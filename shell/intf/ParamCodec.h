#pragma once

#include <QString>
#include <QStringView>

// The parameter-string format both sides of the host contract speak: name=value items separated
// by ";", names compared ignoring the case of A to Z only, "=" inside a value written "&eq%" and
// ";" written "&lim%". The module's parameter strings and the host's common functions and
// platform manager all read and write it through here.
namespace paramcodec {

inline constexpr QChar ItemSeparator = u';';
inline constexpr QChar ValueSeparator = u'=';

QString EncodeValue(const QString& value);
QString DecodeValue(const QString& value);

bool SameName(QStringView a, QStringView b);
// The name of a "name=value" item; empty when it has no "=".
QStringView ItemName(QStringView item);
// The raw value of one item when its name matches, else empty.
QStringView ItemValue(QStringView item, QStringView name);
// The decoded value of the first item of that name with a non-empty value, in one pass over the
// text.
QString FindValue(QStringView params, QStringView name);
// One item, encoded, with its separator: "name=value;".
QString EncodeItem(const QString& name, const QString& value);

} // namespace paramcodec
