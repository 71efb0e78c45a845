#pragma once

#include <QList>
#include <QString>

// jbxx.xml of the company base-data download, as the refresh reads it: the children of the
// document element are the entries; each has a BTXX and a ROW (inside JCXX when the entry has one,
// else directly under the entry) whose attributes name the company.
class TBaseDataFile
{
public:
    struct Entry
    {
        bool hasBtxx = false;
        QString kjywrbm; // the number the company had, trimmed
        QString swdjzh; // its number now, trimmed
        QString djxh; // its registration serial number, trimmed
    };

    // False, with Error, when the file is bigger than a document of the exchange may be or cannot
    // be loaded as an XML document.
    bool Load(const QString& FileName, QString& Error);

    // The document element has an SB_KJYWRJBXX child.
    bool hasKjywrFile() const { return hasKjywrFile_; }
    // The element children of the document element, in document order.
    const QList<Entry>& entries() const { return entries_; }

private:
    bool hasKjywrFile_ = false;
    QList<Entry> entries_;
};
