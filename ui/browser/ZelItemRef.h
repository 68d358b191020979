#pragma once
// One owned reference to an item, given back when the holder lets go.

#include <utility>

#include "ui/browser/ZelItem.h"

/**
    Holds one reference to an item (or none) and releases it when reset or destroyed. Adopt takes
    over a reference the caller already owns (a factory result, GetParent); Assign adds one of its
    own. Movable, not copyable.
*/
class ZelItemRef
{
public:
    ZelItemRef() = default;
    ~ZelItemRef() { Reset(); }
    ZelItemRef(ZelItemRef&& other) noexcept : item_(std::exchange(other.item_, nullptr)) {}
    ZelItemRef& operator=(ZelItemRef&& other) noexcept
    {
        if (this != &other) {
            Reset();
            item_ = std::exchange(other.item_, nullptr);
        }
        return *this;
    }
    ZelItemRef(const ZelItemRef&) = delete;
    ZelItemRef& operator=(const ZelItemRef&) = delete;

    // Takes over one reference the caller owns.
    static ZelItemRef Adopt(ZelItem* item)
    {
        ZelItemRef ref;
        ref.item_ = item;
        return ref;
    }

    // Retains `item` (when not null) and drops the reference held before.
    void Assign(ZelItem* item)
    {
        if (item != nullptr)
            item->Retain();
        Reset();
        item_ = item;
    }

    void Reset()
    {
        if (ZelItem* item = std::exchange(item_, nullptr))
            item->Release();
    }

    ZelItem* Get() const { return item_; }
    // The held item with one more reference for the caller; null when none is held.
    ZelItem* Share() const
    {
        if (item_ != nullptr)
            item_->Retain();
        return item_;
    }
    ZelItem* operator->() const { return item_; }
    ZelItem& operator*() const { return *item_; }
    explicit operator bool() const { return item_ != nullptr; }

private:
    ZelItem* item_ = nullptr;
};
