#pragma once
// An item for tests that counts its references and reports its destruction.

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "ui/browser/ZelItem.h"

/**
    Mirrors the item's reference count in `references` (1 at creation), records the thread of every
    Release and sets *destroyed when the last release destroys it. Create with new; the last Release
    deletes it.
*/
class CountingItem final : public ZelItem
{
public:
    explicit CountingItem(bool* destroyed = nullptr) : destroyed_(destroyed) {}

    /** An item of the kind with the id and name (lists and sorting). */
    CountingItem(int kind, int id, std::wstring name, bool* destroyed = nullptr) : ZelItem(kind), destroyed_(destroyed)
    {
        id_ = id;
        name_ = std::move(name);
    }

    /** A change of the item in place, as a refill from the server makes it. */
    void Rename(std::wstring name)
    {
        name_ = std::move(name);
        NoteDataChanged();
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

private:
    ~CountingItem() override
    {
        if (destroyed_ != nullptr)
            *destroyed_ = true;
    }

    bool* destroyed_;
    mutable std::mutex threadsMutex_;
    std::vector<std::thread::id> releaseThreads_;
};
