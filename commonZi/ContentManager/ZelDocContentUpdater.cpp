#include "commonZi/ContentManager/ZelDocContentUpdater.h"

#include "InDesignModel/Interfaces/IZelTagUtils.h"
#include "commonZi/CVyKelTagIterator.h"
#include "commonZi/KelDocument.h"
#include "commonZi/KelPageItem.h"
#include "commonZi/ZiSessionUtils.h"
#include "host/database/IDataBase.h"
#include "host/objects/InterfacePtr.h"
#include "host/tables/ITableCellThreads.h"
#include "host/tables/ITableModel.h"
#include "host/tables/TableIDs.h"
#include "host/text/IStoryList.h"
#include "host/text/ITextModel.h"
#include "host/text/TextIDs.h"
#include "host/text/TextRange.h"

#include <set>
#include <vector>

ZelDocContentUpdater::ZelDocContentUpdater(const hs::UIDRef& document) : document_(document) {}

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
        UpdateTextRange(hs::TextRange(story, 0, model->GetPrimaryStoryThreadSpan()));
    }
    return 0;
}

void ZelDocContentUpdater::UpdateTextRange(const hs::TextRange& range)
{
    const hs::UIDRef story = range.GetTextModel();
    PlaceRuns(story, range.Start(), range.End());
    const hs::InterfacePtr<hs::ITextModel> model(story, hs::IID_ITEXTMODEL);
    if (!model)
        return;
    // The threads after the primary one, in the story's order; each owner is visited once.
    const hs::int32 total = model->TotalLength();
    std::set<hs::UID> visited;
    hs::int32 position = model->GetPrimaryStoryThreadSpan();
    while (position < total) {
        hs::int32 start = 0;
        hs::int32 length = 0;
        hs::UID owner = hs::kInvalidUID;
        if (!model->GetThreadAt(position, &start, &length, &owner) || length <= 0)
            break;
        position = start + length;
        if (owner == hs::kInvalidUID || !visited.insert(owner).second)
            continue;
        const hs::UIDRef ownerRef(story.GetDataBase(), owner);
        if (const hs::InterfacePtr<hs::ITableModel> table(ownerRef, hs::IID_ITABLEMODEL); table)
            UpdateTable(story, *table);
        else
            PlaceRuns(story, start, start + length);
    }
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
