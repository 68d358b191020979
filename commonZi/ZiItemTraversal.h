#pragma once
// Walks of the page-item hierarchy and of the owned items of stories: collecting frames, and the
// frame, group or story that belongs to an item.

#include "host/base/HostTypes.h"
#include "host/base/UIDList.h"
#include "host/base/UIDRef.h"

#include <vector>

class ZiPageItem;

namespace hs {
class IHierarchy;
class IPMUnknown;
}

// Main thread only; the functions only read the document. A missing host interface ends a branch
// quietly: no parent gives the null reference, no hierarchy or no owned items add nothing.
//
// The collectors take four traversal flags, passed down unchanged unless said otherwise:
// expandGroups (descend into the members of groups), includeStoryFrames (also the frames anchored
// in the text of the stories that collected frames show; it counts only when it is exactly 1, and
// in the range walk it is called includeAnchoredFrames), includeGroups (list group items too) and
// includeCellFrames (the frames of graphic table cells). A frame is appended only when the list
// does not hold it yet, so a frame reached twice is listed once.

/** The item's parent in the hierarchy (same database); the null reference without a hierarchy. */
hs::UIDRef GetParentRef(const hs::UIDRef& item);

/** Walks the parents of the item (not the item itself) and writes each group met to group; without
    outermost the walk stops at the first group, with it the output ends as the outermost one. The
    output is untouched when no parent is a group. */
void FindEnclosingGroup(const hs::UIDRef& item, hs::UIDRef& group, bool outermost);

/** The first graphic frame from the item up (the item itself included); with a flag other than 1
    the UID its alternate-frame interface gives, when it has one. Null when none is found. */
hs::UIDRef GetFrameOfItem(const hs::UIDRef& item, int flag);

/** As GetFrameOfItem, from the given host object (a text frame of a story's frame list). */
hs::UIDRef GetFrameOfTextColumn(const hs::IPMUnknown* textFrame, int flag);

/** The graphic frame holding the story's first text frame; null when the story has no frames. */
hs::UIDRef GetStoryFirstFrame(const hs::UIDRef& story);

/** The story that the item shows: for a text frame, the story of the text frame inside it; null
    for items that show no story. */
hs::UIDRef GetFrameStoryRef(const hs::UIDRef& item);

/** Appends the UID of every wrapper, in vector order (no duplicate check). */
void AppendItemsToUIDList(const std::vector<ZiPageItem>& items, hs::UIDList& list);

/** Collects the frames below the node in hierarchy order; items that are neither frames nor groups
    are not listed, but their children are visited. */
void CollectHierarchyItems(const hs::IHierarchy* node, hs::UIDList& list, int expandGroups, int includeStoryFrames,
                           int includeGroups, int includeCellFrames);

/** CollectTextRangeFrames over the whole story. */
void CollectStoryFrames(const hs::UIDRef& story, hs::UIDList& list, int expandGroups, int includeAnchoredFrames,
                        int includeGroups, int includeCellFrames);

/** Collects, in text order, the frames of the owned items anchored in [start, end) of the story:
    tables cell by cell (graphic cells only with includeCellFrames; text cells through their text,
    which reaches nested tables), other anchored items (listed themselves only with
    includeAnchoredFrames exactly 1) with what lies below them. */
void CollectTextRangeFrames(const hs::UIDRef& story, hs::int32 start, hs::int32 end, hs::UIDList& list,
                            int expandGroups, int includeAnchoredFrames, int includeGroups, int includeCellFrames);

/** The graphic frame holding the column at the index of the multi-column text item (its text frame
    interface); the null reference when the item has no column there. Model plug-in only (defined in
    the model library). */
void GetColumnFrame(hs::UIDRef& frame, const hs::IPMUnknown* textItem, int columnIndex);
