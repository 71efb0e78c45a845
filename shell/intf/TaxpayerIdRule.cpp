#include "shell/intf/TaxpayerIdRule.h"

namespace taxpayerid {

bool IsValid(const QString& Nsrsbh)
{
    if (Nsrsbh.isEmpty() || Nsrsbh.size() > MaxLength)
        return false;
    for (const QChar c : Nsrsbh) {
        if (!((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')))
            return false;
    }
    return true;
}

} // namespace taxpayerid
