#pragma once

#include "platform/QvPlatformGlobal.h"

#include <QString>

// Length-prefixed UTF-16 system strings: what the exports take and give back as wide texts.
// Both sides allocate and free them only through these functions.
using BSTR = char16_t*;

QVPLATFORM_EXPORT BSTR SysAllocString(const char16_t* text);
QVPLATFORM_EXPORT BSTR SysAllocStringLen(const char16_t* text, quint32 length);
QVPLATFORM_EXPORT void SysFreeString(BSTR text);
QVPLATFORM_EXPORT quint32 SysStringLen(const char16_t* text);

namespace platform {
QVPLATFORM_EXPORT BSTR toBSTR(const QString& text);
// Reads up to the stored length; a null pointer is the empty text.
QVPLATFORM_EXPORT QString fromBSTR(const char16_t* text);
} // namespace platform
