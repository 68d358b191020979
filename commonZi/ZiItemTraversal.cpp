/*
 * Finds page items by walking the host's layout hierarchy down and up, and by crossing from frames
 * into the text they show. The downward walk is one recursion: a frame leads to its story, the
 * story to its anchored items and table cells, and those lead back to child items. The caller's
 * list is both the result and the record of items already met, so entries present beforehand
 * influence the walk. The upward lookups keep no state between calls; they climb parent by parent
 * from a single item.
 */
#include "commonZi/ZiItemTraversal.h"

#include "commonZi/ZiPageItem.h"
#include "host/layout/IHierarchy.h"
#include "host/layout/items/IAlternateFrame.h"
#include "host/layout/items/IGraphicFrameData.h"
#include "host/layout/items/IPageItemTypeUtils.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/ObjectModel.h"
#include "host/objects/UtilsBoss.h"
#include "host/tables/GridAddress.h"
#include "host/tables/ITableCellThreads.h"
#include "host/tables/ITableFrame.h"
#include "host/tables/ITableModel.h"
#include "host/text/IStoryFrameList.h"
#include "host/text/ITextFrameStoryRef.h"
#include "host/text/ITextModel.h"
#include "host/text/ITextUtils.h"

#include <set>
#include <tuple>

namespace {

bool IsGraphicFrame(const hs::UIDRef& item)
{
    return hs::InterfacePtr<hs::IGraphicFrameData>(item, hs::IID_IGRAPHICFRAMEDATA) != nullptr;
}

// The group test of the page-item type utilities; the walks do not descend into a group without
// expand-groups.
bool IsGroupItem(const hs::UIDRef& item)
{
    hs::InterfacePtr<hs::IPageItemTypeUtils> types(hs::UtilsBoss::QueryUtils<hs::IPageItemTypeUtils>());
    return types && types->IsGroup(item);
}

bool IsTextFrameItem(const hs::UIDRef& item)
{
    hs::InterfacePtr<hs::IPageItemTypeUtils> types(hs::UtilsBoss::QueryUtils<hs::IPageItemTypeUtils>());
    return types && types->IsTextFrame(item);
}

// Empty when the item has no hierarchy or no children; TextFrameInside relies on this to tell
// whether there is a second level.
hs::UIDRef FirstChildRef(const hs::UIDRef& item)
{
    hs::InterfacePtr<hs::IHierarchy> node(item, hs::IID_IHIERARCHY);
    if (!node || node->GetChildCount() < 1)
        return {};
    return hs::UIDRef(item.GetDataBase(), node->GetChildUID(0));
}

// The text frame inside a frame that passes the text-frame test: the first child of its first
// child, or the first child itself when that has no children of its own.
hs::UIDRef TextFrameInside(const hs::UIDRef& frame)
{
    const hs::UIDRef child = FirstChildRef(frame);
    const hs::UIDRef grandchild = FirstChildRef(child);
    return grandchild.IsNull() ? child : grandchild;
}

// The upward walk of GetFrameOfItem from a hierarchy node.
hs::UIDRef FrameAbove(hs::InterfacePtr<hs::IHierarchy> node, int flag)
{
    // The start node is tested before its parents, so an item that is itself a graphic frame is
    // its own answer.
    while (node) {
        const hs::UIDRef ref = hs::GetUIDRef(node.get());
        if (IsGraphicFrame(ref)) {
            hs::InterfacePtr<hs::IAlternateFrame> alternate(ref, hs::IID_IALTERNATEFRAME);
            // Flag 1 keeps the frame that was found; any other value swaps in the frame named by
            // its alternate-frame interface, if it has one.
            if (alternate && flag != 1)
                return hs::UIDRef(ref.GetDataBase(), alternate->GetFrameUID());
            return ref;
        }
        node.reset(node->QueryParent());
    }
    return {};
}

// Compares the UID alone, which tells items apart only within one database.
void AppendOnce(hs::UIDList& list, const hs::UIDRef& item)
{
    if (!list.Contains(item.GetUID()))
        list.Append(item);
}

// Ints rather than bools: includeStoryFrames counts as on only when it is exactly 1, while the
// other three are on for any nonzero value. The entry points fill this by position, so reordering
// the fields would silently swap their meanings.
struct TraversalFlags {
    int expandGroups;
    int includeStoryFrames;
    int includeGroups;
    int includeCellFrames;
};

hs::int32 StoryLength(const hs::UIDRef& story)
{
    hs::InterfacePtr<hs::ITextModel> model(story, hs::IID_ITEXTMODEL);
    return model ? model->TotalLength() : 0;
}

// One collection into one list. A text range already being walked further up the recursion is not
// walked again: a frame anchored in the story that it shows itself would otherwise never end.
class FrameCollector {
public:
    explicit FrameCollector(hs::UIDList& list) : list_(list) {}

    // Walks depth first below the node, which is not listed itself. A child is handled before the
    // frames of its story, and those before the child's own children.
    void Hierarchy(const hs::IHierarchy& node, const TraversalFlags& flags)
    {
        hs::IDataBase* database = hs::GetDataBase(&node);
        for (hs::int32 i = 0; i < node.GetChildCount(); ++i) {
            const hs::UIDRef child(database, node.GetChildUID(i));
            const bool frame = IsGraphicFrame(child);
            if (frame)
                AppendOnce(list_, child);
            if (IsGroupItem(child)) {
                if (flags.includeGroups)
                    AppendOnce(list_, child);
                // The group itself has been handled by now, so this skips only its contents.
                if (!flags.expandGroups)
                    continue;
            } else if (flags.includeStoryFrames == 1 && frame) {
                const hs::UIDRef story = GetFrameStoryRef(child);
                if (!story.IsNull()) {
                    TraversalFlags storyFlags = flags;
                    storyFlags.includeStoryFrames = 1;
                    Range(story, 0, StoryLength(story), storyFlags);
                }
            }
            HierarchyOf(child, flags);
        }
    }

    // The end is exclusive: the host is asked for end - start characters.
    void Range(const hs::UIDRef& story, hs::int32 start, hs::int32 end, const TraversalFlags& flags)
    {
        const RangeKey key{story.GetDataBase(), story.GetUID(), start, end};
        // A failed insert means an outer call is still walking this range. The entry belongs to
        // that call, so it must not be erased here.
        if (!walking_.insert(key).second)
            return;
        hs::InterfacePtr<hs::ITextModel> model(story, hs::IID_ITEXTMODEL);
        hs::InterfacePtr<hs::ITextUtils> utils(hs::UtilsBoss::QueryUtils<hs::ITextUtils>());
        if (model && utils) {
            for (const hs::ITextUtils::OwnedItemInfo& owned : utils->CollectOwnedItems(model.get(), start, end - start)) {
                const hs::UIDRef item(story.GetDataBase(), owned.uid);
                hs::InterfacePtr<hs::ITableFrame> table(item, hs::IID_ITABLEFRAME);
                if (table)
                    Table(story, table->GetModelRef(), flags);
                else
                    Anchored(item, flags);
            }
        }
        // Only ranges in progress are blocked. Two frames showing one story walk it one after the
        // other, and the checks against the list keep its frames from being listed twice.
        walking_.erase(key);
    }

private:
    using RangeKey = std::tuple<hs::IDataBase*, hs::UID, hs::int32, hs::int32>;

    void HierarchyOf(const hs::UIDRef& item, const TraversalFlags& flags)
    {
        hs::InterfacePtr<hs::IHierarchy> node(item, hs::IID_IHIERARCHY);
        if (node)
            Hierarchy(*node, flags);
    }

    // Text cells are walked as ranges of the same story that holds the table, so they need the
    // cell threads; graphic cells need only the table model. Cells of other kinds add nothing.
    void Table(const hs::UIDRef& story, const hs::UIDRef& modelRef, const TraversalFlags& flags)
    {
        hs::InterfacePtr<hs::ITableModel> table(modelRef, hs::IID_ITABLEMODEL);
        hs::InterfacePtr<hs::ITableCellThreads> threads(modelRef, hs::IID_ITABLECELLTHREADS);
        if (!table)
            return;
        for (const hs::GridAddress& cell : table->GetCells()) {
            const hs::ClassID kind = table->GetCellContentType(cell);
            if (kind == hs::kGraphicCellContentBoss) {
                if (flags.includeCellFrames)
                    GraphicCell(hs::UIDRef(modelRef.GetDataBase(), table->GetGraphicCellFrame(cell)), flags);
                continue;
            }
            hs::int32 start = 0;
            hs::int32 length = 0;
            // Leaves out the last character of the cell's range: start 120 and length 5 give the
            // range 120 to 124, so four characters are searched.
            if (kind == hs::kTextCellContentBoss && threads && threads->GetCellTextRange(table->GetGridID(cell), &start, &length))
                Range(story, start, start + length - 1, flags);
        }
    }

    // Reached only with includeCellFrames on. The frame in the cell is appended even when
    // includeStoryFrames is off, unlike an anchored item.
    void GraphicCell(const hs::UIDRef& frame, const TraversalFlags& flags)
    {
        TraversalFlags cellFlags = flags;
        cellFlags.includeCellFrames = 1;
        ItemInText(frame, true, cellFlags);
    }

    void Anchored(const hs::UIDRef& item, const TraversalFlags& flags)
    {
        ItemInText(item, flags.includeStoryFrames == 1, flags);
    }

    // An item met in a story's text: a graphic frame not listed yet is appended when asked and the
    // frames of its story are collected; then what lies below the item, unless it is a group and
    // groups are not expanded.
    void ItemInText(const hs::UIDRef& item, bool appendFrame, const TraversalFlags& flags)
    {
        // An item already listed has its story skipped, but what lies below it is still walked.
        // With appendFrame off the frame stays unlisted, so meeting it again walks its story
        // again.
        if (IsGraphicFrame(item) && !list_.Contains(item.GetUID())) {
            if (appendFrame)
                list_.Append(item);
            const hs::UIDRef story = GetFrameStoryRef(item);
            if (!story.IsNull())
                Range(story, 0, StoryLength(story), flags);
        }
        if (IsGroupItem(item) && !flags.expandGroups)
            return;
        HierarchyOf(item, flags);
    }

    // Owned by the caller and must outlive the collector.
    hs::UIDList& list_;
    std::set<RangeKey> walking_;
};

} // namespace

// Empty for an item without a hierarchy.
hs::UIDRef GetParentRef(const hs::UIDRef& item)
{
    hs::InterfacePtr<hs::IHierarchy> node(item, hs::IID_IHIERARCHY);
    if (!node)
        return {};
    return hs::UIDRef(item.GetDataBase(), node->GetParentUID());
}

// Starts at the parent, so a group passed as the item is not its own answer. The group argument is
// left untouched when nothing encloses the item.
void FindEnclosingGroup(const hs::UIDRef& item, hs::UIDRef& group, bool outermost)
{
    for (hs::UIDRef parent = GetParentRef(item); !parent.IsNull(); parent = GetParentRef(parent)) {
        if (!IsGroupItem(parent))
            continue;
        // Each higher group overwrites the last: for an item in group A inside group B, outermost
        // gives B, otherwise the walk stops at A.
        group = parent;
        if (!outermost)
            return;
    }
}

hs::UIDRef GetFrameOfItem(const hs::UIDRef& item, int flag)
{
    return FrameAbove(hs::InterfacePtr<hs::IHierarchy>(item, hs::IID_IHIERARCHY), flag);
}

hs::UIDRef GetFrameOfTextColumn(const hs::IPMUnknown* textFrame, int flag)
{
    return FrameAbove(hs::InterfacePtr<hs::IHierarchy>(textFrame, hs::IID_IHIERARCHY), flag);
}

// Climbs from the first entry of the story's frame list to the graphic frame around it. Flag 1
// asks for that frame itself, not its alternate. Empty for a story without frames.
hs::UIDRef GetStoryFirstFrame(const hs::UIDRef& story)
{
    hs::InterfacePtr<hs::IStoryFrameList> frames(story, hs::IID_ISTORYFRAMELIST);
    if (!frames || frames->GetFrames().empty())
        return {};
    hs::InterfacePtr<hs::IHierarchy> first(hs::UIDRef(story.GetDataBase(), frames->GetFrames().front()), hs::IID_IHIERARCHY);
    return GetFrameOfTextColumn(first.get(), 1);
}

// For an item that passes the text-frame test the story is read from the text frame nested inside
// it, otherwise from the item itself. Empty when that object has no story reference.
hs::UIDRef GetFrameStoryRef(const hs::UIDRef& item)
{
    const hs::UIDRef shown = IsTextFrameItem(item) ? TextFrameInside(item) : item;
    hs::InterfacePtr<hs::ITextFrameStoryRef> storyRef(shown, hs::IID_ITEXTFRAMESTORYREF);
    return storyRef ? storyRef->GetStoryRef() : hs::UIDRef();
}

// Passes on bare UIDs without the Contains check of AppendOnce, so the items should belong to the
// list's database.
void AppendItemsToUIDList(const std::vector<ZiPageItem>& items, hs::UIDList& list)
{
    for (const ZiPageItem& item : items)
        list.Append(item.GetUIDRef().GetUID());
}

// A null node leaves the list as it is. Each call uses a new collector, so the record of ranges
// being walked never carries over to the next call.
void CollectHierarchyItems(const hs::IHierarchy* node, hs::UIDList& list, int expandGroups, int includeStoryFrames,
                           int includeGroups, int includeCellFrames)
{
    if (node)
        FrameCollector(list).Hierarchy(*node, {expandGroups, includeStoryFrames, includeGroups, includeCellFrames});
}

// A story without a text model has length 0 and adds nothing.
void CollectStoryFrames(const hs::UIDRef& story, hs::UIDList& list, int expandGroups, int includeAnchoredFrames,
                        int includeGroups, int includeCellFrames)
{
    CollectTextRangeFrames(story, 0, StoryLength(story), list, expandGroups, includeAnchoredFrames, includeGroups,
                           includeCellFrames);
}

// includeAnchoredFrames takes the includeStoryFrames place in the flags, so it too must be exactly
// 1 to list anchored frames.
void CollectTextRangeFrames(const hs::UIDRef& story, hs::int32 start, hs::int32 end, hs::UIDList& list,
                            int expandGroups, int includeAnchoredFrames, int includeGroups, int includeCellFrames)
{
    FrameCollector(list).Range(story, start, end, {expandGroups, includeAnchoredFrames, includeGroups, includeCellFrames});
}
