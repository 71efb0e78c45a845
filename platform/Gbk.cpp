#include "platform/Gbk.h"

#include <cerrno>
#include <cstring>
#include <iconv.h>

namespace gbk {

namespace {

// One converter per thread and direction; iconv_t is not safe to share.
class Converter
{
public:
    Converter(const char* to, const char* from)
        : cd(iconv_open(to, from))
    {
    }
    ~Converter()
    {
        if (cd != reinterpret_cast<iconv_t>(-1))
            iconv_close(cd);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts all of in; an input sequence the target cannot hold is replaced and skipped.
    QByteArray run(const char* in, size_t inLeft, size_t unit, const QByteArray& replacement)
    {
        QByteArray out;
        if (cd == reinterpret_cast<iconv_t>(-1))
            return out;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        out.resize(static_cast<qsizetype>(inLeft * 2 + 16));
        char* src = const_cast<char*>(in);
        char* dst = out.data();
        size_t outLeft = static_cast<size_t>(out.size());
        while (inLeft > 0) {
            if (iconv(cd, &src, &inLeft, &dst, &outLeft) != static_cast<size_t>(-1))
                break;
            if (errno == E2BIG) {
                const auto used = dst - out.data();
                out.resize(out.size() * 2);
                dst = out.data() + used;
                outLeft = static_cast<size_t>(out.size() - used);
                continue;
            }
            // EILSEQ or EINVAL: replace one input unit (a lone lead byte or an unmappable character).
            size_t skip = std::min(inLeft, unit);
            if (unit == 2 && inLeft >= 4) {
                // A character outside the BMP is one surrogate pair: one replacement, not two. A
                // high surrogate without its low half is replaced alone; what follows is kept.
                char16_t pair[2];
                std::memcpy(pair, src, 4);
                if (QChar::isHighSurrogate(pair[0]) && QChar::isLowSurrogate(pair[1]))
                    skip = 4;
            }
            src += skip;
            inLeft -= skip;
            if (outLeft < static_cast<size_t>(replacement.size()) + 4) {
                const auto used = dst - out.data();
                out.resize(out.size() * 2 + 16);
                dst = out.data() + used;
                outLeft = static_cast<size_t>(out.size() - used);
            }
            for (char c : replacement) {
                *dst++ = c;
                --outLeft;
            }
        }
        out.truncate(dst - out.data());
        return out;
    }

private:
    iconv_t cd;
};

} // namespace

QByteArray fromUnicode(QStringView text)
{
    if (text.isEmpty())
        return QByteArray("");
    thread_local Converter toGbk("GBK", "UTF-16LE");
    static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN);
    return toGbk.run(reinterpret_cast<const char*>(text.utf16()), static_cast<size_t>(text.size()) * 2, 2,
                     QByteArray("?"));
}

QString toUnicode(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return QString(QLatin1String(""));
    thread_local Converter fromGbk("UTF-16LE", "GBK");
    const QByteArray utf16 = fromGbk.run(bytes.data(), static_cast<size_t>(bytes.size()), 1, QByteArray("?\0", 2));
    return QString(reinterpret_cast<const QChar*>(utf16.constData()), utf16.size() / 2);
}

int byteLength(QStringView text)
{
    return static_cast<int>(fromUnicode(text).size());
}

bool isLeadByte(uchar byte)
{
    return byte >= 0x81 && byte <= 0xFE;
}

bool equalsIgnoreAsciiCase(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    const auto fold = [](char16_t c) { return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c; };
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (fold(a[i].unicode()) != fold(b[i].unicode()))
            return false;
    }
    return true;
}

QString trim(QStringView text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && text[from].unicode() <= u' ')
        ++from;
    while (to > from && text[to - 1].unicode() <= u' ')
        --to;
    return text.mid(from, to - from).toString();
}

bool sameText(QStringView a, QStringView b, bool caseInsensitive)
{
    const QString left = trim(a);
    const QString right = trim(b);
    return caseInsensitive ? equalsIgnoreAsciiCase(left, right) : left == right;
}

} // namespace gbk
