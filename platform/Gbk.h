#pragma once

#include "platform/QvPlatformGlobal.h"

#include <QByteArray>
#include <QString>

// Code page 936, the ANSI text of the host. A character that GBK cannot hold becomes "?".
namespace gbk {

QVPLATFORM_EXPORT QByteArray fromUnicode(QStringView text);
QVPLATFORM_EXPORT QString toUnicode(QByteArrayView bytes);
QVPLATFORM_EXPORT int byteLength(QStringView text);
QVPLATFORM_EXPORT bool isLeadByte(uchar byte);
// Equal but for the case of A to Z, as the host compares names; other characters compare exactly.
QVPLATFORM_EXPORT bool equalsIgnoreAsciiCase(QStringView a, QStringView b);
// Without the leading and trailing characters of code 32 and below (blanks, tabs, line breaks and
// the other control characters), as the host trims its ANSI texts. Wide spaces such as U+3000 are
// text: the host keeps them.
QVPLATFORM_EXPORT QString trim(QStringView text);
// Compares trim()med texts; with caseInsensitive only A to Z fold, as the host compares names.
QVPLATFORM_EXPORT bool sameText(QStringView a, QStringView b, bool caseInsensitive = true);

} // namespace gbk
