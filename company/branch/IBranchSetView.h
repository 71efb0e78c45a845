#pragma once

#include "shell/intf/IInterface.h"

#include <memory>

class IKjywrInfo;

// The view through which the host's company manager opens the department settings of a company.
// It has no GUID: the host keeps the object it was given and calls it directly.
class IBranchSetView : public virtual IInterface
{
public:
    using Parent = IInterface;
    static constexpr TGUID IID{};

    // Shows the department settings of Company modally: true when they were saved.
    virtual bool BranchSet(const std::shared_ptr<IKjywrInfo>& Company) = 0;
};
