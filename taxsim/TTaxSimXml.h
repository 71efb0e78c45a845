#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

typedef struct _xmlDoc xmlDoc;
typedef struct _xmlNode xmlNode;

// Reading the module's request documents: libxml2 without network access, without a document
// type (so without entities), children found by local name.
class TTaxSimXml
{
public:
    // Null when the bytes are more than exchangelimits::MAX_DOCUMENT_BYTES, not a well-formed
    // document, or carry a document type.
    static std::shared_ptr<xmlDoc> Parse(const QByteArray& Bytes);
    static xmlNode* Root(const std::shared_ptr<xmlDoc>& Doc);
    // The first element child of Parent with that local name; null when there is none.
    static xmlNode* Child(xmlNode* Parent, const char* LocalName);
    // The text and CDATA content directly inside Node, untrimmed, every character kept.
    static QString Text(xmlNode* Node);
    static QString Attribute(xmlNode* Node, const char* Name);
    // Text for element content and attribute values: & < > " ' as references.
    static QString Escape(const QString& Text);
};
