#include "commonZi/ContentManager/ZelContentMap.h"

#include "host/layout/IHierarchy.h"

ZelContentMap::ZelContentMap(const hs::UIDRef& document) : document_(document) {}

ZelContentMap::~ZelContentMap() = default;

const ZelContentMap::Entry* ZelContentMap::Find(hs::int32 objectId, hs::int32 nodeIndex) const
{
    const auto found = entries_.find(Key{objectId, nodeIndex});
    return found == entries_.end() ? nullptr : found->second.get();
}

void ZelContentMap::AddPageItems(const hs::IHierarchy&) {}

void ZelContentMap::Add(std::unique_ptr<Entry> entry)
{
    const Key key{entry->objectId, entry->nodeIndex};
    entries_.try_emplace(key, std::move(entry));
}
