#pragma once
// One-pass index of a document's tagged content: text runs and page items by (object id, node index).

#include "host/base/HostTypes.h"
#include "host/base/UIDRef.h"
#include "host/text/RangeData.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <unordered_map>

namespace hs {
class IHierarchy;
}

/**
    Indexes the tagged content of one document when it is built: stories first (their tagged runs,
    then the inline objects they own with the page items inside them), then the spreads' page items
    depth first. The first entry found for a key wins. A page item is indexed only when its tag
    object type, id and index are all non-zero. It does not follow later changes; a missing story
    list, text model or spread list leaves the map partial. Main thread only; not copyable.
*/
class ZelContentMap
{
public:
    /** Where one content node sits. */
    struct Entry
    {
        static constexpr int kTextRun = 1;
        static constexpr int kPageItem = 2;

        hs::int32 objectId = 0;
        hs::int32 nodeIndex = 0;
        int kind = 0;
        /** The story's text model (text run) or the page item. */
        hs::UIDRef item;
        /** Text runs only. */
        hs::RangeData range;
    };

    struct Key
    {
        hs::int32 objectId = 0;
        hs::int32 nodeIndex = 0;
        friend bool operator==(const Key&, const Key&) = default;
    };

    struct KeyHash
    {
        std::size_t operator()(const Key& key) const noexcept
        {
            return std::hash<hs::uint64>()((static_cast<hs::uint64>(static_cast<hs::uint32>(key.objectId)) << 32) |
                                           static_cast<hs::uint32>(key.nodeIndex));
        }
    };

    using Entries = std::unordered_map<Key, std::unique_ptr<Entry>, KeyHash>;

    explicit ZelContentMap(const hs::UIDRef& document);
    virtual ~ZelContentMap();
    ZelContentMap(const ZelContentMap&) = delete;
    ZelContentMap& operator=(const ZelContentMap&) = delete;

    /** The entry of the key, or null. */
    const Entry* Find(hs::int32 objectId, hs::int32 nodeIndex) const;
    const Entries& GetEntries() const { return entries_; }
    const hs::UIDRef& GetDocument() const { return document_; }

private:
    /** Every tagged page item below the hierarchy, depth first. */
    void AddPageItems(const hs::IHierarchy& hierarchy);
    /** Stores the entry unless its key is already there. */
    void Add(std::unique_ptr<Entry> entry);

    Entries entries_;
    hs::UIDRef document_;
};
