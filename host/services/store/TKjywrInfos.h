#pragma once

#include "host/services/HostServicesGlobal.h"

#include "shell/intf/f_KjywrIntf.h"

#include <memory>
#include <mutex>
#include <vector>

// A list of company records, in the order they were added.
class QVSERVICES_EXPORT TKjywrInfos : public TInterfacedObject<IKjywrInfos>
{
public:
    qint32 Count() override;
    // Null outside 0 .. Count() - 1.
    std::shared_ptr<IKjywrInfo> GetItem(qint32 Index) override;
    void Clear() override;
    // A null item is not added.
    void Add(const std::shared_ptr<IKjywrInfo>& Item) override;

    // Host side: the records after those held, in order; null ones are left out. Source, when
    // given, is kept with them until the list is cleared: what the records were read from, so that
    // a later read of the unchanged table can share it while this list lives.
    void Append(std::vector<std::shared_ptr<IKjywrInfo>>&& Items, std::shared_ptr<const void> Source = nullptr);

private:
    std::mutex lock_;
    std::vector<std::shared_ptr<IKjywrInfo>> items_;
    std::shared_ptr<const void> source_;
};
