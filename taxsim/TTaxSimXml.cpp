#include "taxsim/TTaxSimXml.h"

#include "shell/intf/ExchangeLimits.h"

#include <QStringDecoder>

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstring>

namespace {

// Every character kept: QString::fromUtf8 would drop a leading U+FEFF.
QString decode(const xmlChar* Utf8)
{
    auto utf8 =
        QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    return utf8(QByteArrayView(reinterpret_cast<const char*>(Utf8)));
}

} // namespace

std::shared_ptr<xmlDoc> TTaxSimXml::Parse(const QByteArray& Bytes)
{
    // Refused before parsing: below the limit the size fits libxml2's int, and few attributes a tag keep
    // its check of each against the others short.
    if (Bytes.size() > exchangelimits::MAX_DOCUMENT_BYTES
        || exchangelimits::MostAttributes(Bytes) > exchangelimits::MAX_ATTRIBUTES)
        return nullptr;
    xmlDoc* doc = xmlReadMemory(Bytes.constData(), static_cast<int>(Bytes.size()), "request.xml", nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!doc)
        return nullptr;
    std::shared_ptr<xmlDoc> owned(doc, xmlFreeDoc);
    if (doc->intSubset || doc->extSubset || !xmlDocGetRootElement(doc))
        return nullptr;
    return owned;
}

xmlNode* TTaxSimXml::Root(const std::shared_ptr<xmlDoc>& Doc)
{
    return Doc ? xmlDocGetRootElement(Doc.get()) : nullptr;
}

xmlNode* TTaxSimXml::Child(xmlNode* Parent, const char* LocalName)
{
    if (!Parent)
        return nullptr;
    for (xmlNode* n = Parent->children; n; n = n->next) {
        if (n->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char*>(n->name), LocalName) == 0)
            return n;
    }
    return nullptr;
}

QString TTaxSimXml::Text(xmlNode* Node)
{
    QString text;
    if (!Node)
        return text;
    for (xmlNode* n = Node->children; n; n = n->next) {
        if ((n->type == XML_TEXT_NODE || n->type == XML_CDATA_SECTION_NODE) && n->content)
            text += decode(n->content);
    }
    return text;
}

QString TTaxSimXml::Attribute(xmlNode* Node, const char* Name)
{
    if (!Node)
        return {};
    xmlChar* v = xmlGetNoNsProp(Node, reinterpret_cast<const xmlChar*>(Name));
    if (!v)
        return {};
    const QString s = decode(v);
    xmlFree(v);
    return s;
}

QString TTaxSimXml::Escape(const QString& Text)
{
    QString out;
    out.reserve(Text.size());
    for (const QChar c : Text) {
        switch (c.unicode()) {
        case u'&':
            out += QLatin1String("&amp;");
            break;
        case u'<':
            out += QLatin1String("&lt;");
            break;
        case u'>':
            out += QLatin1String("&gt;");
            break;
        case u'"':
            out += QLatin1String("&quot;");
            break;
        case u'\'':
            out += QLatin1String("&apos;");
            break;
        default:
            out += c;
        }
    }
    return out;
}
