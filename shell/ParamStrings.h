#pragma once

#include "shell/intf/ParamCodec.h"

#include <QString>
#include <QStringList>

// Parameter strings: name=value items separated by ";", as the host writes and reads them; the
// format itself is paramcodec's.

inline constexpr QChar ITEM_SEPARATOR = paramcodec::ItemSeparator;
inline constexpr QChar VALUE_SEPARATOR = paramcodec::ValueSeparator;

QString ReplaceAllText(const QString& S, const QString& Old, const QString& New, bool CaseSensitive);
QString EncodeParamValue(const QString& Value);
QString DecodeParamValue(const QString& Value);
// The raw value of one item when its name matches, else empty.
QString GetItemValue(QStringView Item, QStringView Name);
// The decoded value of the first item of that name with a non-empty value.
QString GetParamValue(const QString& Params, const QString& Name);
// Appends the non-empty pieces of S between separators.
void SplitString(const QString& S, QStringList& List, const QString& Separator);
// Params with the item set to the encoded value: replaced in place (the text rebuilt with a ";"
// after every item, an empty value dropping the item) or appended.
QString SetParamValue(const QString& Params, const QString& Name, const QString& Value);

// Names compare ignoring the case of A to Z only.
bool SameParamName(QStringView a, QStringView b);

// Params for a trace line: the value of every item whose name speaks of a secret (a ticket, a
// token, a password: "ticket", "token", "pass", "pwd", or a name ending in "MM" as 密码 does) is
// replaced by "***"; names, separators and every other item stay as they are.
QString MaskSecretParams(const QString& Params);
