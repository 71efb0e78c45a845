#include "company/exchange/TBaseDataFile.h"

#include "company/exchange/TXmlReader.h"

#include "platform/Gbk.h"

#include <libxml/xmlreader.h>

#include <cstring>
#include <memory>

namespace {

struct TReaderCloser
{
    void operator()(xmlTextReader* r) const { xmlFreeTextReader(r); }
};

bool named(xmlTextReader* r, const char* name)
{
    const xmlChar* local = xmlTextReaderConstLocalName(r);
    return local && std::strcmp(reinterpret_cast<const char*>(local), name) == 0;
}

QString attribute(xmlTextReader* r, const char* name)
{
    xmlChar* v = xmlTextReaderGetAttribute(r, reinterpret_cast<const xmlChar*>(name));
    if (!v)
        return {};
    const QString s = gbk::trim(TXmlReader::Decode(v));
    xmlFree(v);
    return s;
}

struct TRow
{
    bool seen = false;
    QString kjywrbm;
    QString swdjzh;
    QString djxh;

    void read(xmlTextReader* r)
    {
        seen = true;
        kjywrbm = attribute(r, "KJYWRBM");
        swdjzh = attribute(r, "SWDJZH");
        djxh = attribute(r, "DJXH");
    }
};

} // namespace

// Read as a stream: a file of ten thousand entries never stands in memory as a tree.
bool TBaseDataFile::Load(const QString& FileName, QString& Error)
{
    hasKjywrFile_ = false;
    entries_.clear();
    QByteArray bytes;
    if (!TXmlReader::ReadDocument(FileName, bytes, Error))
        return false;
    // No DTD loading, no entity substitution, no network; errors are reported here, not printed.
    // The size fits an int: ReadDocument keeps far below it.
    std::unique_ptr<xmlTextReader, TReaderCloser> reader(
        xmlReaderForMemory(bytes.constData(), static_cast<int>(bytes.size()), nullptr, nullptr,
                           XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    if (!reader) {
        Error = QStringLiteral("文件%1无法读取为XML。").arg(FileName);
        return false;
    }
    xmlTextReader* r = reader.get();
    bool rootSeen = false;
    Entry entry;
    bool inEntry = false;
    TRow direct; // the first ROW right under the entry
    TRow inJcxx; // the first ROW of the entry's first JCXX
    bool jcxxSeen = false;
    bool inFirstJcxx = false;
    const auto finishEntry = [&] {
        const TRow& row = jcxxSeen ? inJcxx : direct;
        entry.kjywrbm = row.kjywrbm;
        entry.swdjzh = row.swdjzh;
        entry.djxh = row.djxh;
        entries_.append(std::move(entry));
        entry = Entry();
        direct = TRow();
        inJcxx = TRow();
        jcxxSeen = false;
        inFirstJcxx = false;
        inEntry = false;
    };
    int ret = 0;
    while ((ret = xmlTextReaderRead(r)) == 1) {
        const int type = xmlTextReaderNodeType(r);
        if (type == XML_READER_TYPE_DOCUMENT_TYPE) {
            Error = QStringLiteral("文件%1带有文档类型定义，不予读取。").arg(FileName);
            return false;
        }
        const int depth = xmlTextReaderDepth(r);
        if (type == XML_READER_TYPE_END_ELEMENT) {
            if (depth == 1 && inEntry)
                finishEntry();
            else if (depth == 2 && inFirstJcxx)
                inFirstJcxx = false;
            continue;
        }
        if (type != XML_READER_TYPE_ELEMENT)
            continue;
        const bool empty = xmlTextReaderIsEmptyElement(r) == 1;
        if (depth == 0) {
            rootSeen = true;
        } else if (depth == 1) {
            inEntry = true;
            if (named(r, "SB_KJYWRJBXX"))
                hasKjywrFile_ = true;
            if (empty)
                finishEntry();
        } else if (depth == 2 && inEntry) {
            if (named(r, "BTXX")) {
                entry.hasBtxx = true;
            } else if (named(r, "ROW")) {
                if (!direct.seen)
                    direct.read(r);
            } else if (named(r, "JCXX") && !jcxxSeen) {
                jcxxSeen = true;
                inFirstJcxx = !empty;
            }
        } else if (depth == 3 && inFirstJcxx && !inJcxx.seen && named(r, "ROW")) {
            inJcxx.read(r);
        }
    }
    if (ret != 0 || !rootSeen) {
        Error = TXmlReader::NotValid(FileName);
        hasKjywrFile_ = false;
        entries_.clear();
        return false;
    }
    return true;
}
