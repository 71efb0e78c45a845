#pragma once

#include <QString>

#include <memory>

typedef struct _xmlDoc xmlDoc;
typedef struct _xmlNode xmlNode;

// A reply document of the tax authority, read with libxml2: no network access, no document type
// (so nothing to expand an entity from), the declared encoding honoured. Elements are found by
// their local name, whatever namespace prefix they carry.
class TXmlReader
{
public:
    TXmlReader();
    ~TXmlReader();
    TXmlReader(const TXmlReader&) = delete;
    TXmlReader& operator=(const TXmlReader&) = delete;

    // False, with Error, when the file cannot be read, is not well-formed, has a document type or
    // no document element.
    bool Load(const QString& FileName, QString& Error);
    xmlNode* Root() const;

    // The first element child of Parent with that local name; null when there is none (or no Parent).
    static xmlNode* Child(xmlNode* Parent, const char* LocalName);
    // The element children of Parent, one after the other: First, then Next until null.
    static xmlNode* FirstElement(xmlNode* Parent);
    static xmlNode* NextElement(xmlNode* Node);
    // The text and CDATA directly inside Node.
    static QString Text(xmlNode* Node);
    // An attribute without namespace; empty when missing.
    static QString Attribute(xmlNode* Node, const char* Name);

private:
    std::unique_ptr<xmlDoc, void (*)(xmlDoc*)> doc_;
};
