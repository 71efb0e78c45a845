#pragma once

#include <QString>

class ITaxExchangeParts;

// The company base-data refresh of an external call: the tax authority's download service is
// asked about a taxpayer id under business code "6002", and the local company it names by its
// registration serial number is re-keyed from its old number to its new one. Every failure closes
// the splash and shows one message; each entry's re-keying is one transaction. Entries naming a new
// number that is no taxpayer id are skipped, and a refresh that skipped some says how many.
class TBaseDataRefresh
{
public:
    // True when the refresh ran to its end, whether or not a company was re-keyed.
    static bool Run(ITaxExchangeParts& Parts, const QString& Nsrsbh);
};
