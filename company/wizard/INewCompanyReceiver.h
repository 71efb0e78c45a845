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
    // The company the later steps are for: the one the first step registered, or the one whose
    // registration the wizard goes on with (not entered yet); null before either.
    virtual std::shared_ptr<IKjywrInfo> RegisteredCompany() const = 0;
};
