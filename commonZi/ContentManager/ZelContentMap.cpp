/*
 * Walks a document once, in the constructor, and files what it finds under object id and node
 * index, so that Find is a single hash lookup afterwards. Text runs and page items share one set
 * of keys, and Add keeps the entry that came first, so the order of the walk decides which of two
 * equal keys is found. TaggedPageItem filters page items before they reach Add; runs go in as the
 * iterator gives them.
 */
#include "commonZi/ContentManager/ZelContentMap.h"

#include "commonZi/CVyKelTagIterator.h"
#include "commonZi/KelPageItem.h"
#include "host/database/IDataBase.h"
#include "host/layout/IHierarchy.h"
#include "host/layout/ISpreadList.h"
#include "host/layout/LayoutIDs.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/ObjectModel.h"
#include "host/objects/UtilsBoss.h"
#include "host/text/IStoryList.h"
#include "host/text/ITextModel.h"
#include "host/text/ITextUtils.h"
#include "host/text/TextIDs.h"

namespace {

// A kind-2 entry for the page item when its tag object type, id and index are all set.
std::unique_ptr<ZelContentMap::Entry> TaggedPageItem(const hs::UIDRef& item)
{
    const KelPageItem tagged(item);
    if (tagged.GetTagObjectType() == 0 || tagged.GetTagObjectId() == 0 || tagged.GetTagIndex() == 0)
        return nullptr;
    auto entry = std::make_unique<ZelContentMap::Entry>();
    entry->objectId = tagged.GetTagObjectId();
    entry->nodeIndex = tagged.GetTagIndex();
    entry->kind = ZelContentMap::Entry::kPageItem;
    entry->item = item;
    return entry;
}

}  // namespace

ZelContentMap::ZelContentMap(const hs::UIDRef& document) : document_(document)
{
    // Without a database the map stays empty and Find returns null for every key.
    hs::IDataBase* db = document.GetDataBase();
    if (db == nullptr)
        return;
    const hs::InterfacePtr<hs::ITextUtils> textUtils(hs::UtilsBoss::QueryUtils<hs::ITextUtils>());
    if (const hs::InterfacePtr<hs::IStoryList> stories(document, hs::IID_ISTORYLIST); stories) {
        for (hs::int32 i = 0; i < stories->GetUserAccessibleStoryCount(); ++i) {
            const hs::UIDRef story(db, stories->GetNthUserAccessibleStoryUID(i));
            const hs::InterfacePtr<hs::ITextModel> model(story, hs::IID_ITEXTMODEL);
            if (!model)
                continue;
            const hs::int32 length = model->TotalLength();
            CVyKelTagIterator runs(hs::TextRange(story, 0, length));
            while (runs.Next()) {
                auto entry = std::make_unique<Entry>();
                entry->objectId = runs.GetContentId();
                entry->nodeIndex = runs.GetNode();
                entry->kind = Entry::kTextRun;
                entry->item = story;
                entry->range = runs.GetRange();
                Add(std::move(entry));
            }
            // Tested after the runs, so a story's text is indexed even without the text utilities;
            // just its inline objects are left out.
            if (!textUtils)
                continue;
            for (const hs::ITextUtils::OwnedItemInfo& owned : textUtils->CollectOwnedItems(model.get(), 0, length)) {
                if (owned.itemClass != hs::kInlineBoss)
                    continue;
                const hs::UIDRef inlineRef(db, owned.uid);
                // AddPageItems looks at the children of a hierarchy and not at its own object, so
                // the inline itself is tried here.
                if (auto entry = TaggedPageItem(inlineRef))
                    Add(std::move(entry));
                if (const hs::InterfacePtr<hs::IHierarchy> hierarchy(inlineRef, hs::IID_IHIERARCHY); hierarchy)
                    AddPageItems(*hierarchy);
            }
        }
    }
    // A spread item with the ids of something found in the stories is dropped: if a run holds (12,
    // 3), a frame tagged (12, 3) is not indexed.
    if (const hs::InterfacePtr<hs::ISpreadList> spreads(document, hs::IID_ISPREADLIST); spreads) {
        for (hs::int32 i = 0; i < spreads->GetSpreadCount(); ++i) {
            const hs::InterfacePtr<hs::IHierarchy> hierarchy(hs::UIDRef(db, spreads->GetNthSpreadUID(i)), hs::IID_IHIERARCHY);
            if (hierarchy)
                AddPageItems(*hierarchy);
        }
    }
}

ZelContentMap::~ZelContentMap() = default;

const ZelContentMap::Entry* ZelContentMap::Find(hs::int32 objectId, hs::int32 nodeIndex) const
{
    const auto found = entries_.find(Key{objectId, nodeIndex});
    return found == entries_.end() ? nullptr : found->second.get();
}

void ZelContentMap::AddPageItems(const hs::IHierarchy& hierarchy)
{
    hs::IDataBase* db = hs::GetDataBase(&hierarchy);
    if (db == nullptr)
        return;
    for (const hs::UID child : hierarchy.GetChildren()) {
        const hs::UIDRef childRef(db, child);
        // The parent is added before the items below it, so it wins when a group and its member
        // carry the same ids.
        if (auto entry = TaggedPageItem(childRef))
            Add(std::move(entry));
        if (const hs::InterfacePtr<hs::IHierarchy> below(childRef, hs::IID_IHIERARCHY); below)
            AddPageItems(*below);
    }
}

void ZelContentMap::Add(std::unique_ptr<Entry> entry)
{
    // Read before the entry is moved from. When the key is taken, try_emplace leaves the existing
    // entry untouched and the new one is freed on return.
    const Key key{entry->objectId, entry->nodeIndex};
    entries_.try_emplace(key, std::move(entry));
}
