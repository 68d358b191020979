#pragma once
// A named item of any kind for the thumbnail tests, counting its references.

#include "ui/browser/ZelItem.h"

#include <atomic>
#include <string>
#include <utility>

/**
    A binary (kind 16) unless told otherwise, with the given id and name. Mirrors its reference
    count in `references` (1 at creation). Create with new; the last Release deletes it.
*/
class GridItem : public ZelItem
{
public:
    GridItem(int id, std::wstring name, int kind = 16) : ZelItem(kind)
    {
        id_ = id;
        name_ = std::move(name);
    }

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

    std::atomic<int> references{1};

protected:
    ~GridItem() override = default;
};
