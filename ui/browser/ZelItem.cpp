#include "ui/browser/ZelItem.h"

#include <cassert>

ZelItem::ZelItem() = default;

ZelItem::~ZelItem() = default;

void ZelItem::Retain()
{
    referenceCount_.fetch_add(1, std::memory_order_relaxed);
}

void ZelItem::Release()
{
    const int before = referenceCount_.fetch_sub(1, std::memory_order_acq_rel);
    assert(before > 0 && "item released more often than retained");
    if (before == 1)
        delete this;
}

void ZelItem::RetainAll(const std::vector<ZelItem*>& items)
{
    for (ZelItem* item : items)
        item->Retain();
}

void ZelItem::ReleaseAll(const std::vector<ZelItem*>& items)
{
    for (ZelItem* item : items)
        item->Release();
}
