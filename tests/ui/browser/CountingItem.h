#pragma once
// An item for tests that counts its references and reports its destruction.

#include "ui/browser/ZelItem.h"

/**
    Mirrors the item's reference count in `references` (1 at creation) and sets *destroyed when the
    last release destroys it. Create with new; the last Release deletes it.
*/
class CountingItem final : public ZelItem
{
public:
    explicit CountingItem(bool* destroyed = nullptr) : destroyed_(destroyed) {}

    void Retain() override
    {
        ++references;
        ZelItem::Retain();
    }

    void Release() override
    {
        --references;
        ZelItem::Release();
    }

    int references = 1;

private:
    ~CountingItem() override
    {
        if (destroyed_ != nullptr)
            *destroyed_ = true;
    }

    bool* destroyed_;
};
