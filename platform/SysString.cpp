#include "platform/SysString.h"

#include <cstdlib>
#include <cstring>

// Layout: a 32-bit byte count, the characters, a terminating zero; the pointer points at the characters.
BSTR SysAllocStringLen(const char16_t* text, quint32 length)
{
    auto* block = static_cast<char*>(std::malloc(sizeof(quint32) + (static_cast<size_t>(length) + 1) * 2));
    if (!block)
        return nullptr;
    const quint32 bytes = length * 2;
    std::memcpy(block, &bytes, sizeof bytes);
    auto* chars = reinterpret_cast<char16_t*>(block + sizeof(quint32));
    if (text && length)
        std::memcpy(chars, text, bytes);
    else
        std::memset(chars, 0, bytes);
    chars[length] = 0;
    return chars;
}

BSTR SysAllocString(const char16_t* text)
{
    if (!text)
        return nullptr;
    quint32 n = 0;
    while (text[n])
        ++n;
    return SysAllocStringLen(text, n);
}

void SysFreeString(BSTR text)
{
    if (text)
        std::free(reinterpret_cast<char*>(text) - sizeof(quint32));
}

quint32 SysStringLen(const char16_t* text)
{
    if (!text)
        return 0;
    quint32 bytes = 0;
    std::memcpy(&bytes, reinterpret_cast<const char*>(text) - sizeof(quint32), sizeof bytes);
    return bytes / 2;
}

namespace platform {

BSTR toBSTR(const QString& text)
{
    return SysAllocStringLen(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<quint32>(text.size()));
}

QString fromBSTR(const char16_t* text)
{
    if (!text)
        return {};
    return QString(reinterpret_cast<const QChar*>(text), SysStringLen(text));
}

} // namespace platform
