#pragma once
// Rewrites, from a document, every content node that its tagged frames and tagged text show.

#include "host/base/UIDRef.h"
#include "host/text/RangeData.h"

#include <xercesc/util/XercesDefs.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <vector>

namespace hs {
class ITableModel;
class ITextModel;
class TextRange;
}  // namespace hs
class KelXMLContent;
XERCES_CPP_NAMESPACE_BEGIN
class DOMElement;
XERCES_CPP_NAMESPACE_END

/**
    One refresh pass over a document before its contents are committed: every tagged frame (tag
    object type, object id and node id all non-zero), in page-item order, then per story its tagged
    runs, then the runs of the tables and other text threads the story owns, each handed to the
    session tag utilities' PlaceContentNode. The last write of a node wins.

    The box check map belongs to the tag check that runs before a check-in; the pass leaves it
    alone. Lives on the caller's stack for one pass; nothing is written without the session's tag
    utilities. Host main thread only.

    A tag verification uses the tag map (every object id and tag index it met), FindContentNode and
    the two selections. The contents FindContentNode obtained stay referenced until the updater is
    destroyed, so that the nodes it returned stay valid. Not copyable.
*/
class ZelDocContentUpdater
{
public:
    explicit ZelDocContentUpdater(const hs::UIDRef& document);
    ~ZelDocContentUpdater();

    ZelDocContentUpdater(const ZelDocContentUpdater&) = delete;
    ZelDocContentUpdater& operator=(const ZelDocContentUpdater&) = delete;

    const hs::UIDRef& GetDocument() const { return document_; }

    /** Refreshes the whole document; always 0. */
    int Update();
    /** Refreshes the tagged runs of the range of one story, then those of the tables and text
        threads the story owns. */
    void UpdateTextRange(const hs::TextRange& range);
    /** Refreshes the tagged runs of every text cell of the table anchored in the story. */
    void UpdateTable(const hs::UIDRef& story, const hs::ITableModel& table);

    std::map<std::int32_t, std::int32_t>& GetBoxCheckMap() { return boxCheckMap_; }

    /** Adds the tag index to the object id's entry of the tag map. */
    void AddTag(std::int32_t objectId, std::int32_t tagIndex);
    /** True when the tag map holds the index for the object id. */
    bool HasTag(std::int32_t objectId, std::int32_t tagIndex) const;
    /** The element of the object's content whose "nodeid" is the tag index: the content (cached,
        loaded when needed) of the session's content manager; for an EI (kind 6) the id is first
        mapped from the extra id of the document that holds the object. False, with node null,
        when the content or the node is missing. */
    bool FindContentNode(std::int32_t objectKind, std::int32_t objectId, std::int32_t tagIndex,
                         const hs::UIDRef& object, XERCES_CPP_NAMESPACE::DOMElement*& node);
    /** Empties the front document's selection. */
    static void DeselectAll();
    /** Replaces the front document's selection by the frame. */
    static void SelectFrame(const hs::UIDRef& frame);
    /** Replaces the front document's selection by [start, end) of the story; makes the text tool
        the active tool first when the active one is missing or not a text tool. */
    static void SelectText(const hs::UIDRef& story, hs::int32 start, hs::int32 end);
    /** Hands visit [start, end) and the owner of every text thread after the story's primary one,
        in the story's order, until a thread is missing or empty or visit returns false. False
        when visit stopped the walk. */
    static bool ForEachOwnedThread(const hs::ITextModel& model,
                                   const std::function<bool(hs::int32 start, hs::int32 end, hs::UID owner)>& visit);

private:
    // Hands every tagged run of [start, end) of the story to PlaceContentNode.
    static void PlaceRuns(const hs::UIDRef& story, hs::int32 start, hs::int32 end);

    hs::UIDRef document_;
    std::map<std::int32_t, std::int32_t> boxCheckMap_;
    std::map<std::int32_t, std::set<std::int32_t>> tagMap_;
    std::vector<KelXMLContent*> heldContents_;
};
