#pragma once

#include <memory>

class IKjywrInfo;

// Who a base-info step tells about the company it has registered, before the step enters it:
// the registration wizard that owns the step.
class INewCompanyReceiver
{
public:
    virtual ~INewCompanyReceiver() = default;
    virtual void NewCompany(const std::shared_ptr<IKjywrInfo>& Company) = 0;
};
