#include "taxsim/TTaxSimXml.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstring>

std::shared_ptr<xmlDoc> TTaxSimXml::Parse(const QByteArray& Bytes)
{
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
            text += QString::fromUtf8(reinterpret_cast<const char*>(n->content));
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
    const QString s = QString::fromUtf8(reinterpret_cast<const char*>(v));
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
