#include "host/services/store/TKjywrInfos.h"

qint32 TKjywrInfos::Count()
{
    std::lock_guard guard(lock_);
    return static_cast<qint32>(items_.size());
}

std::shared_ptr<IKjywrInfo> TKjywrInfos::GetItem(qint32 Index)
{
    std::lock_guard guard(lock_);
    if (Index < 0 || static_cast<std::size_t>(Index) >= items_.size())
        return nullptr;
    return items_[static_cast<std::size_t>(Index)];
}

void TKjywrInfos::Clear()
{
    std::lock_guard guard(lock_);
    items_.clear();
    source_.reset();
}

void TKjywrInfos::Add(const std::shared_ptr<IKjywrInfo>& Item)
{
    if (!Item)
        return;
    std::lock_guard guard(lock_);
    items_.push_back(Item);
}

void TKjywrInfos::Append(std::vector<std::shared_ptr<IKjywrInfo>>&& Items, std::shared_ptr<const void> Source)
{
    std::lock_guard guard(lock_);
    if (Source)
        source_ = std::move(Source);
    if (items_.empty()) {
        items_ = std::move(Items);
        std::erase(items_, nullptr);
        return;
    }
    items_.reserve(items_.size() + Items.size());
    for (auto& item : Items) {
        if (item)
            items_.push_back(std::move(item));
    }
}
