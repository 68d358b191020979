#pragma once
// A named item of any kind for the thumbnail tests, counting its references.

#include "ui/browser/ZelItem.h"

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

/**
    A binary (kind 16) unless told otherwise, with the given id and name. Mirrors its reference
    count in `references` (1 at creation) and records the thread of every Release. Create with
    new; the last Release deletes it.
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
        {
            const std::lock_guard<std::mutex> lock(threadsMutex_);
            releaseThreads_.push_back(std::this_thread::get_id());
        }
        --references;
        ZelItem::Release();
    }

    std::vector<std::thread::id> ReleaseThreads() const
    {
        const std::lock_guard<std::mutex> lock(threadsMutex_);
        return releaseThreads_;
    }

    std::atomic<int> references{1};

protected:
    ~GridItem() override = default;

private:
    mutable std::mutex threadsMutex_;
    std::vector<std::thread::id> releaseThreads_;
};
