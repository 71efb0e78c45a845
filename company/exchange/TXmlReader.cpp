#include "company/exchange/TXmlReader.h"

#include "shell/intf/ExchangeLimits.h"

#include <QFile>
#include <QStringDecoder>

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstring>

namespace {

void freeDoc(xmlDoc* doc)
{
    if (doc)
        xmlFreeDoc(doc);
}

} // namespace

QString TXmlReader::Decode(const unsigned char* Utf8)
{
    if (!Utf8)
        return {};
    // QString::fromUtf8 drops a leading byte-order mark: "\uFEFF7000" would read as "7000".
    auto utf8 =
        QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    return utf8(QByteArrayView(reinterpret_cast<const char*>(Utf8)));
}

bool TXmlReader::ReadDocument(const QString& FileName, QByteArray& Bytes, QString& Error)
{
    Bytes.clear();
    QFile f(FileName);
    if (!f.open(QIODevice::ReadOnly)) {
        Error = QStringLiteral("无法读取文件%1：%2").arg(FileName, f.errorString());
        return false;
    }
    const qint64 size = f.size();
    if (size > exchangelimits::MAX_DOCUMENT_BYTES) {
        Error = QStringLiteral("文件%1有%2字节，超过了%3字节，不予读取。")
                    .arg(FileName)
                    .arg(size)
                    .arg(exchangelimits::MAX_DOCUMENT_BYTES);
        return false;
    }
    // At most one byte beyond the limit, should the file grow meanwhile.
    Bytes = f.read(exchangelimits::MAX_DOCUMENT_BYTES + 1);
    if (f.error() != QFileDevice::NoError) {
        Error = QStringLiteral("无法读取文件%1：%2").arg(FileName, f.errorString());
        return false;
    }
    if (Bytes.size() > exchangelimits::MAX_DOCUMENT_BYTES) {
        Error = QStringLiteral("文件%1超过了%2字节，不予读取。").arg(FileName).arg(exchangelimits::MAX_DOCUMENT_BYTES);
        Bytes.clear();
        return false;
    }
    if (const qsizetype most = exchangelimits::MostAttributes(Bytes); most > exchangelimits::MAX_ATTRIBUTES) {
        Error = QStringLiteral("文件%1中有元素带有%2个属性，超过了%3个，不予读取。")
                    .arg(FileName)
                    .arg(most)
                    .arg(exchangelimits::MAX_ATTRIBUTES);
        Bytes.clear();
        return false;
    }
    return true;
}

QString TXmlReader::NotValid(const QString& FileName)
{
    const xmlError* e = xmlGetLastError();
    // libxml2 quotes names of the document in its message, each up to 50,000 characters long.
    const QString why = e && e->message ? QString::fromUtf8(e->message).trimmed() : QString();
    return QStringLiteral("文件%1不是有效的XML：%2").arg(FileName, exchangelimits::ShownText(why, MaxErrorChars));
}

TXmlReader::TXmlReader()
    : doc_(nullptr, &freeDoc)
{
}

TXmlReader::~TXmlReader() = default;

bool TXmlReader::Load(const QString& FileName, QString& Error)
{
    doc_.reset();
    QByteArray bytes;
    if (!ReadDocument(FileName, bytes, Error))
        return false;
    // No DTD loading, no entity substitution, no network; errors are reported here, not printed.
    const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_NOCDATA;
    // The size fits an int: ReadDocument keeps far below it.
    xmlDoc* doc = xmlReadMemory(bytes.constData(), static_cast<int>(bytes.size()), nullptr, nullptr, options);
    if (!doc) {
        Error = NotValid(FileName);
        return false;
    }
    doc_.reset(doc);
    if (doc->intSubset || doc->extSubset) {
        Error = QStringLiteral("文件%1带有文档类型定义，不予读取。").arg(FileName);
        doc_.reset();
        return false;
    }
    if (!xmlDocGetRootElement(doc)) {
        Error = QStringLiteral("文件%1没有根元素。").arg(FileName);
        doc_.reset();
        return false;
    }
    return true;
}

xmlNode* TXmlReader::Root() const
{
    return doc_ ? xmlDocGetRootElement(doc_.get()) : nullptr;
}

xmlNode* TXmlReader::Child(xmlNode* Parent, const char* LocalName)
{
    for (xmlNode* n = FirstElement(Parent); n; n = NextElement(n)) {
        if (std::strcmp(reinterpret_cast<const char*>(n->name), LocalName) == 0)
            return n;
    }
    return nullptr;
}

xmlNode* TXmlReader::FirstElement(xmlNode* Parent)
{
    if (!Parent)
        return nullptr;
    xmlNode* n = Parent->children;
    while (n && n->type != XML_ELEMENT_NODE)
        n = n->next;
    return n;
}

xmlNode* TXmlReader::NextElement(xmlNode* Node)
{
    xmlNode* n = Node ? Node->next : nullptr;
    while (n && n->type != XML_ELEMENT_NODE)
        n = n->next;
    return n;
}

QString TXmlReader::Text(xmlNode* Node)
{
    QString text;
    if (!Node)
        return text;
    for (xmlNode* n = Node->children; n; n = n->next) {
        if (n->type == XML_TEXT_NODE || n->type == XML_CDATA_SECTION_NODE)
            text += Decode(n->content);
    }
    return text;
}

QString TXmlReader::Attribute(xmlNode* Node, const char* Name)
{
    if (!Node)
        return {};
    xmlChar* value = xmlGetNoNsProp(Node, reinterpret_cast<const xmlChar*>(Name));
    const QString s = Decode(value);
    if (value)
        xmlFree(value);
    return s;
}
