#pragma once

#include "taxsim/TTaxSimData.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The reply documents the tax authority sends, as bytes.
class TTaxSimReplies
{
public:
    // sb_head.xml of the ticket exchange (6058), UTF-8, its elements in the dataspec namespace under
    // a prefix. Code "7000" is success.
    static QByteArray BeijingReply(const QString& Code, const QString& Message, const QString& Nsrsbh);
    // jyjg.xml of the account exchange (6071), UTF-8. Code "1" is failure.
    static QByteArray ZhejiangReply(const QString& Code, const QString& Message, const QString& Nsrsbh);
    // jbxx.xml of the base-data download (6002), GBK: one SB_KJYWRJBXX entry per company, its ROW
    // inside JCXX.
    static QByteArray BaseData(const QList<TTaxSimData::Company>& Companies);
    // The document as GBK bytes that declare UTF-8.
    static QByteArray WithWrongEncoding(const QString& DocumentText);
    // A document cut off inside an element.
    static QByteArray Malformed(const QByteArray& Document);
};
