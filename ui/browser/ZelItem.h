#pragma once
// The client-side object that stands for one server item, shared by every view that shows it.

#include <atomic>
#include <vector>

/**
    One reference-counted client object per server item. A new item holds one reference, its
    creator's. Whoever keeps an item retains it when storing it and releases it when dropping it;
    the last Release destroys the item. Retain and Release may be called from any thread (a worker
    thread releases the items it held when it ends). Items live on the heap only. Not copyable.
*/
class ZelItem
{
public:
    ZelItem(const ZelItem&) = delete;
    ZelItem& operator=(const ZelItem&) = delete;

    virtual void Retain();
    // Drops one reference; dropping the last one destroys the item.
    virtual void Release();

    // Retain, respectively Release, on every item in order.
    static void RetainAll(const std::vector<ZelItem*>& items);
    static void ReleaseAll(const std::vector<ZelItem*>& items);

protected:
    ZelItem();
    virtual ~ZelItem();

private:
    std::atomic<int> referenceCount_{1};
};
