#pragma once

#include <QByteArray>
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

    // False, with Error, when the file cannot be read, is bigger than a document of the exchange
    // may be, is not well-formed, has a document type or no document element.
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

    // The bytes of a document file, refused (false, with Error) before anything is read when the
    // file holds more than exchangelimits::MAX_DOCUMENT_BYTES, and before any parser sees them when a
    // tag has more than exchangelimits::MAX_ATTRIBUTES attributes.
    static bool ReadDocument(const QString& FileName, QByteArray& Bytes, QString& Error);
    // "FileName is not valid XML", with the parser's last error: at most MaxErrorChars of it, as it
    // may quote the document at length.
    static QString NotValid(const QString& FileName);
    static constexpr qsizetype MaxErrorChars = 200;
    // libxml2's UTF-8 as text, every character kept: a leading U+FEFF is part of the value.
    static QString Decode(const unsigned char* Utf8);

private:
    std::unique_ptr<xmlDoc, void (*)(xmlDoc*)> doc_;
};
