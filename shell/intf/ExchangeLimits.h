#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <algorithm>

// What the host and the loopback tax-authority service accept of the exchanges' archives, documents
// and texts. The documents are small: a reply head (sb_head.xml, jyjg.xml) or a request holds a few
// hundred bytes, a base-data file (jbxx.xml) about 220 bytes an entry, so that 10,000 entries, far
// more than one taxpayer id ever names, make 2.2 MB.
namespace exchangelimits {

// One document, or one archive entry as it is inflated: room for about 38,000 base-data entries.
inline constexpr qint64 MAX_DOCUMENT_BYTES = 8 * 1024 * 1024;
// All entries of one archive together, as they are inflated.
inline constexpr qint64 MAX_UNPACKED_BYTES = 16 * 1024 * 1024;
// Entries of one archive, folders included: a reply holds one document, a delivery a few files.
inline constexpr int MAX_ENTRIES = 16;
// A reply's body as it arrives: an archive is no bigger than what it unpacks to, plus its own
// headers and the cipher's 17 bytes a 64 KiB chunk.
inline constexpr qint64 MAX_REPLY_BYTES = MAX_UNPACKED_BYTES + 1024 * 1024;
// Attributes of one element: the exchange's documents give an element seven at most (the base-data
// request's BTXX). libxml2 checks each attribute of a tag against every one before it, so one tag of
// a hundred thousand attributes (a document of 1.3 MB) takes it a quarter of a minute, and one of
// 8 MiB many minutes.
inline constexpr qsizetype MAX_ATTRIBUTES = 64;

// The most attributes one tag of Document has, counted on its bytes in one pass, before any parser
// sees them: each "=" of a tag outside its quoted values. Comments, CDATA sections and processing
// instructions count nothing. The characters counted are ASCII, which no byte of a multi-byte UTF-8
// or GBK character is.
inline qsizetype MostAttributes(QByteArrayView Document)
{
    const qsizetype n = Document.size();
    const auto past = [&](qsizetype From, QByteArrayView End) {
        const qsizetype at = Document.indexOf(End, From);
        return at < 0 ? n : at + End.size();
    };
    qsizetype most = 0;
    qsizetype i = 0;
    while (i < n) {
        const qsizetype open = Document.indexOf('<', i);
        if (open < 0)
            break;
        const QByteArrayView rest = Document.sliced(open);
        if (rest.startsWith("<!--")) {
            i = past(open + 4, "-->");
            continue;
        }
        if (rest.startsWith("<![CDATA[")) {
            i = past(open + 9, "]]>");
            continue;
        }
        if (rest.startsWith("<?")) {
            i = past(open + 2, "?>");
            continue;
        }
        qsizetype count = 0;
        char quote = 0;
        qsizetype j = open + 1;
        for (; j < n; ++j) {
            const char c = Document[j];
            if (quote != 0) {
                if (c == quote)
                    quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '=') {
                ++count;
            } else if (c == '>') {
                break;
            }
        }
        most = std::max(most, count);
        i = j + 1;
    }
    return most;
}

// Characters of a text from the service (a refusal's reason) that a message shows.
inline constexpr qsizetype MAX_SHOWN_CHARS = 300;

// Text as a message shows it: at most Count characters, a longer one cut (never inside a surrogate
// pair) and ended with Mark to mark the cut.
inline QString ShownText(const QString& Text, qsizetype Count = MAX_SHOWN_CHARS,
                         const QString& Mark = QStringLiteral("……"))
{
    if (Text.size() <= Count)
        return Text;
    qsizetype keep = Count;
    if (Text.at(keep - 1).isHighSurrogate())
        --keep;
    return Text.left(keep) + Mark;
}

// A Content-Type that names a web page: a proxy's or a portal's answer, never a reply bundle.
inline bool IsPageContentType(const QString& ContentType)
{
    const QStringView type = QStringView(ContentType).left(ContentType.indexOf(u';')).trimmed();
    return type.compare(QLatin1String("text/html"), Qt::CaseInsensitive) == 0
        || type.compare(QLatin1String("application/xhtml+xml"), Qt::CaseInsensitive) == 0;
}

} // namespace exchangelimits
