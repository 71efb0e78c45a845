#include "host/companylib/TCACommonCheck.h"

#include <memory>

// The exports of the host's company library that the module binds by name.
extern "C" __attribute__((visibility("default"))) void CACommonCheck(std::shared_ptr<ICACommonCheck>* Check)
{
    if (Check && TCACommonCheck::Offered())
        *Check = std::make_shared<TCACommonCheck>();
}

extern "C" __attribute__((visibility("default"))) void FreeCACommonCheck(std::shared_ptr<ICACommonCheck>* Check)
{
    if (Check)
        Check->reset();
}
