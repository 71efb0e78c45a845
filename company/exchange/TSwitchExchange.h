#pragma once

#include "company/exchange/ExchangeDocuments.h"

#include <QString>
#include <QStringList>

#include <memory>

class IKPRXTicketInfo;
class ITaxExchangeParts;

// The ticket and account exchange with the tax authority's acceptance service: the request
// document is packed and enciphered through host services, posted over HTTP, and the reply is
// unpacked and read by the variant. Every failure closes the splash, shows one message and leaves
// the taxpayer id empty. The files that hold a ticket or a credential, even enciphered, are
// written owner-only and deleted once the exchange is over; the reply files stay.
class TSwitchExchange
{
public:
    // The base operations of the company manager.
    static void SetNetParam(ITaxExchangeParts& Parts);
    static qint32 TestConnection(ITaxExchangeParts& Parts);
    static void SwitchInfoToNSRSBH(ITaxExchangeParts& Parts, const std::shared_ptr<IKPRXTicketInfo>& Info, bool Decrypt,
                                   QString& Nsrsbh);

    // The regional parts: the request document into the work folder, and the reply read from the
    // unpacked files.
    static bool GenerateRequest(ITaxExchangeParts& Parts, exchange::TSwitchVariant Variant,
                                const std::shared_ptr<IKPRXTicketInfo>& Info, QString& RequestFile);
    static void ParseReply(ITaxExchangeParts& Parts, exchange::TSwitchVariant Variant, const QStringList& Files,
                           QString& Nsrsbh);

    // The Beijing taxpayer id of an external call without an "nsrsbh" start parameter: the ticket
    // exchange with the start parameter "ticket", the result kept in the user configuration.
    static QString FetchNSRSBHByTicketBJ(ITaxExchangeParts& Parts);
};
