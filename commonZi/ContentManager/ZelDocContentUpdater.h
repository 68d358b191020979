#pragma once
// Rewrites, from a document, every content node that its tagged frames and tagged text show.

#include "host/base/UIDRef.h"
#include "host/text/RangeData.h"

#include <cstdint>
#include <map>

namespace hs {
class ITableModel;
class TextRange;
}  // namespace hs

/**
    One refresh pass over a document before its contents are committed: every tagged frame (tag
    object type, object id and node id all non-zero), in page-item order, then per story its tagged
    runs, then the runs of the tables and other text threads the story owns, each handed to the
    session tag utilities' PlaceContentNode. The last write of a node wins.

    The box check map belongs to the tag check that runs before a check-in; the pass leaves it
    alone. Lives on the caller's stack for one pass; nothing is written without the session's tag
    utilities. Host main thread only.
*/
class ZelDocContentUpdater
{
public:
    explicit ZelDocContentUpdater(const hs::UIDRef& document);

    /** Refreshes the whole document; always 0. */
    int Update();
    /** Refreshes the tagged runs of the range of one story, then those of the tables and text
        threads the story owns. */
    void UpdateTextRange(const hs::TextRange& range);
    /** Refreshes the tagged runs of every text cell of the table anchored in the story. */
    void UpdateTable(const hs::UIDRef& story, const hs::ITableModel& table);

    std::map<std::int32_t, std::int32_t>& GetBoxCheckMap() { return boxCheckMap_; }

private:
    // Hands every tagged run of [start, end) of the story to PlaceContentNode.
    static void PlaceRuns(const hs::UIDRef& story, hs::int32 start, hs::int32 end);

    hs::UIDRef document_;
    std::map<std::int32_t, std::int32_t> boxCheckMap_;
};
