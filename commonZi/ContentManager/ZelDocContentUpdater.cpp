/*
 * Walks a document's tagged frames and text and hands each tagged piece, with its type, id and
 * node, to the session's tag utilities. Update takes the frames first and then calls
 * UpdateTextRange per story; that one places the primary text and sends each owned thread to
 * UpdateTable or straight to PlaceRuns, where both text paths end. The remaining methods serve tag
 * checks: they record ids with tag indexes, look up content nodes while keeping their contents
 * referenced, and move the selection in the front document.
 */
#include "commonZi/ContentManager/ZelDocContentUpdater.h"

#include "InDesignModel/Interfaces/IZelContentManager.h"
#include "InDesignModel/Interfaces/IZelTagUtils.h"
#include "commonclient/Content/KelXMLContent.h"
#include "commonZi/CVyKelTagIterator.h"
#include "commonZi/KelDocument.h"
#include "commonZi/KelPageItem.h"
#include "commonZi/ServerTypeCodes.h"
#include "commonZi/ZiSessionUtils.h"
#include "host/database/IDataBase.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/UtilsBoss.h"
#include "host/scrap/IScrapUtils.h"
#include "host/selection/ActiveSelections.h"
#include "host/selection/ISelectionManager.h"
#include "host/selection/ITextSelectionSuite.h"
#include "host/tables/ITableCellThreads.h"
#include "host/tables/ITableFrame.h"
#include "host/tables/ITableModel.h"
#include "host/tables/TableIDs.h"
#include "host/text/IStoryList.h"
#include "host/text/ITextModel.h"
#include "host/text/TextIDs.h"
#include "host/text/TextRange.h"
#include "host/tools/ITool.h"
#include "host/tools/IToolBoxUtils.h"
#include "host/tracking/TrackingIDs.h"
#include "session/detail/SessionWorkspace.h"

#include <set>
#include <vector>

ZelDocContentUpdater::ZelDocContentUpdater(const hs::UIDRef& document) : document_(document) {}

// The list has one entry per content obtained, so a content looked up twice is released twice.
// Nodes returned by FindContentNode must not be used after this.
ZelDocContentUpdater::~ZelDocContentUpdater()
{
    for (KelXMLContent* content : heldContents_)
        content->Release();
}

void ZelDocContentUpdater::AddTag(std::int32_t objectId, std::int32_t tagIndex)
{
    tagMap_[objectId].insert(tagIndex);
}

bool ZelDocContentUpdater::HasTag(std::int32_t objectId, std::int32_t tagIndex) const
{
    // Uses find because operator[] would add an empty set for an unknown id, which a const method
    // cannot do.
    const auto entry = tagMap_.find(objectId);
    return entry != tagMap_.end() && entry->second.count(tagIndex) != 0;
}

bool ZelDocContentUpdater::FindContentNode(std::int32_t objectKind, std::int32_t objectId, std::int32_t tagIndex,
                                           const hs::UIDRef& object, XERCES_CPP_NAMESPACE::DOMElement*& node)
{
    node = nullptr;
    hs::IDataBase* database = object.GetDataBase();
    if (database == nullptr)
        return false;
    // For an EI the caller passes the extra id, while the content manager is asked by EI id; other
    // kinds pass through unchanged.
    std::int32_t id = objectId;
    if (objectKind == kSObjectTypeEditorialItem)
        id = KelDocument(hs::UIDRef(database, database->GetRootUID())).GetEiIdFromExtraId(objectId);
    const hs::InterfacePtr<IZelContentManager> manager(QuerySessionWorkspaceInterface<IZelContentManager>());
    if (!manager)
        return false;
    KelXMLContent* content = manager->GetContent(objectKind, id, true, false);
    if (content == nullptr)
        return false;
    // Stored before the checks that follow, so a content without a DOM document or without the
    // wanted node is still released by the destructor.
    heldContents_.push_back(content);
    if (content->GetDocument() == nullptr)
        return false;
    node = content->FindNodeById(tagIndex);
    return node != nullptr;
}

void ZelDocContentUpdater::DeselectAll()
{
    if (const hs::InterfacePtr<hs::ISelectionManager> manager(hs::selection::ActiveSelection(),
                                                              hs::IID_ISELECTIONMANAGER);
        manager)
        manager->DeselectAll();
}

void ZelDocContentUpdater::SelectFrame(const hs::UIDRef& frame)
{
    DeselectAll();
    if (const hs::InterfacePtr<hs::IScrapUtils> utils(hs::UtilsBoss::QueryUtils<hs::IScrapUtils>()); utils)
        utils->SelectPageItem(frame);
}

void ZelDocContentUpdater::SelectText(const hs::UIDRef& story, hs::int32 start, hs::int32 end)
{
    DeselectAll();
    if (const hs::InterfacePtr<hs::IToolBoxUtils> tools(hs::UtilsBoss::QueryUtils<hs::IToolBoxUtils>()); tools) {
        const hs::InterfacePtr<hs::ITool> active(tools->QueryActiveTool(hs::kDefaultToolType));
        if (!active || active->GetToolKind() != hs::ITool::kTextTool) {
            const hs::InterfacePtr<hs::ITool> text(tools->QueryTool(hs::kTextToolBoss));
            if (text)
                tools->SetActiveTool(text.get(), hs::kDefaultToolType);
        }
    }
    if (const hs::InterfacePtr<hs::ITextSelectionSuite> text(hs::selection::ActiveSelection(),
                                                             hs::IID_ITEXTSELECTIONSUITE);
        text)
        text->SetTextSelection(story, start, end);
}

int ZelDocContentUpdater::Update()
{
    const hs::InterfacePtr<IZelTagUtils> utils(QuerySessionTagUtils());
    hs::IDataBase* database = document_.GetDataBase();
    if (!utils || database == nullptr)
        return 0;
    std::vector<KelPageItem> items;
    KelDocument(document_).GetPageItems(items, true, false, true, true);
    for (const KelPageItem& item : items) {
        const hs::int32 type = item.GetTagObjectType();
        const hs::int32 id = item.GetTagObjectId();
        const hs::int32 node = item.GetTagIndex();
        // One zero is enough to skip the frame: type 6, id 120 and node 0 names no node to write.
        if (type != 0 && id != 0 && node != 0)
            utils->PlaceContentNode(type, id, node, item.GetUIDRef(), hs::RangeData(0, 1));
    }
    const hs::InterfacePtr<hs::IStoryList> stories(document_, hs::IID_ISTORYLIST);
    if (!stories)
        return 0;
    for (hs::int32 index = 0; index < stories->GetUserAccessibleStoryCount(); ++index) {
        const hs::UIDRef story(database, stories->GetNthUserAccessibleStoryUID(index));
        const hs::InterfacePtr<hs::ITextModel> model(story, hs::IID_ITEXTMODEL);
        if (!model)
            break;
        // Only the primary thread is passed as the range. UpdateTextRange finds the threads behind
        // it by itself, so passing those here as well would place them twice.
        UpdateTextRange(hs::TextRange(story, 0, model->GetPrimaryStoryThreadSpan()));
    }
    return 0;
}

// The range limits only the first step. The walk after it covers all threads the story owns, so
// calling this for two parts of one story places its tables twice.
void ZelDocContentUpdater::UpdateTextRange(const hs::TextRange& range)
{
    const hs::UIDRef story = range.GetTextModel();
    PlaceRuns(story, range.Start(), range.End());
    const hs::InterfacePtr<hs::ITextModel> model(story, hs::IID_ITEXTMODEL);
    if (!model)
        return;
    // Each table is visited once, through all its cells: the threads of its cells may be owned by
    // the table's model or by the frame that anchors it. Any other owner's thread is visited once.
    std::set<hs::UID> visited;
    ForEachOwnedThread(*model, [this, &story, &visited](hs::int32 start, hs::int32 end, hs::UID owner) {
        if (owner == hs::kInvalidUID)
            return true;
        hs::UIDRef ownerRef(story.GetDataBase(), owner);
        if (const hs::InterfacePtr<hs::ITableFrame> frame(ownerRef, hs::IID_ITABLEFRAME); frame)
            ownerRef = frame->GetModelRef();
        // A table frame counts under its model's UID. If frame 51 shows model 50, a cell thread
        // owned by 51 and another owned by 50 both count as 50, and only the first leads to
        // UpdateTable.
        if (!visited.insert(ownerRef.GetUID()).second)
            return true;
        if (const hs::InterfacePtr<hs::ITableModel> table(ownerRef, hs::IID_ITABLEMODEL); table)
            UpdateTable(story, *table);
        else
            PlaceRuns(story, start, end);
        return true;
    });
}

bool ZelDocContentUpdater::ForEachOwnedThread(
    const hs::ITextModel& model, const std::function<bool(hs::int32 start, hs::int32 end, hs::UID owner)>& visit)
{
    // Threads follow the primary one end to end: with a primary span of 100 and a next thread of
    // 20 characters, visit gets [100, 120) and the search resumes at 120. The length check keeps
    // the position moving, since a zero length would repeat the loop forever.
    const hs::int32 total = model.TotalLength();
    hs::int32 position = model.GetPrimaryStoryThreadSpan();
    while (position < total) {
        hs::int32 start = 0;
        hs::int32 length = 0;
        hs::UID owner = hs::kInvalidUID;
        if (!model.GetThreadAt(position, &start, &length, &owner) || length <= 0)
            break;
        position = start + length;
        if (!visit(start, position, owner))
            return false;
    }
    return true;
}

void ZelDocContentUpdater::UpdateTable(const hs::UIDRef& story, const hs::ITableModel& table)
{
    const hs::InterfacePtr<hs::ITableCellThreads> cells(&table, hs::IID_ITABLECELLTHREADS);
    if (!cells)
        return;
    for (const hs::GridAddress& cell : table.GetCells()) {
        if (table.GetCellContentType(cell) != hs::kTextCellContentBoss)
            continue;
        hs::int32 start = 0;
        hs::int32 span = 0;
        // The end is exclusive: start 40 with span 5 gives [40, 45). Empty cells are skipped
        // because they hold no run to place.
        if (cells->GetCellTextRange(table.GetGridID(cell), &start, &span) && span > 0)
            PlaceRuns(story, start, start + span);
    }
}

void ZelDocContentUpdater::PlaceRuns(const hs::UIDRef& story, hs::int32 start, hs::int32 end)
{
    const hs::InterfacePtr<IZelTagUtils> utils(QuerySessionTagUtils());
    if (!utils)
        return;
    CVyKelTagIterator runs(hs::TextRange(story, start, end));
    while (runs.Next())
        utils->PlaceContentNode(runs.GetContentType(), runs.GetContentId(), runs.GetNode(), story, runs.GetRange());
}
