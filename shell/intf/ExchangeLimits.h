#pragma once

#include <QString>
#include <QStringView>
#include <QtGlobal>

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
