#include "host/text/PasteData.h"

#include "host/database/IDataBase.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/UtilsBoss.h"
#include "host/scrap/IHostCopyUtils.h"
#include "host/text/PasteDataXRefContext.h"
#include "host/text/detail/OwnedObjects.h"

#include <map>
#include <set>

namespace hs {

namespace {

// The items anchored in [start, start + length) and in the threads they own, each once.
void CollectItems(const text::StoryData& story, int32 start, int32 length, std::vector<UID>& items, std::set<UID>& seen) {
  for (const text::OwnedItem& item : story.OwnedItems()) {
    if (item.position < start || item.position - start >= length || !seen.insert(item.uid).second) continue;
    items.push_back(item.uid);
    for (const text::Thread& thread : story.Threads()) {
      if (thread.owner == item.uid) CollectItems(story, thread.start, thread.length, items, seen);
    }
  }
}

}  // namespace

PasteData::PasteData(IDataBase* db, const text::StoryData& story, int32 start, int32 length, bool held)
    : fragment_(story.Copy(start, length)),
      db_(db),
      source_(std::make_shared<text::StoryData>(story)),
      start_(start),
      length_(length),
      held_(held) {}

bool PasteData::IsWholeThread() const { return source_ && source_->IsWholeThread(start_, length_); }

std::vector<UID> PasteData::GetItems() const {
  std::vector<UID> items;
  if (!source_) return items;
  std::set<UID> seen;
  if (IsWholeThread()) {
    const UID owner = source_->Threads()[static_cast<std::size_t>(source_->ThreadIndexAt(start_))].owner;
    items.push_back(owner);
    seen.insert(owner);
  }
  CollectItems(*source_, start_, length_, items, seen);
  return items;
}

ErrorCode PasteData::TransferTo(PasteDataXRefContext& context) {
  IDataBase* target = context.GetDestination().GetDataBase();
  if (!source_ || !target || target == db_) return kSuccess;
  InterfacePtr<IHostCopyUtils> copier(UtilsBoss::QueryUtils<IHostCopyUtils>());
  std::map<UID, UID> renamed;
  for (UID item : GetItems()) {
    UID copy = context.GetMapping(item);
    if (copy == kInvalidUID && copier) copy = copier->CopyObjectIntoDatabase(db_, item, target);
    if (copy == kInvalidUID) return kFailure;
    context.AddMapping(item, copy);
    renamed[item] = copy;
  }
  auto moved = std::make_shared<text::StoryData>(*source_);
  moved->RenameOwners(renamed);
  source_ = std::move(moved);
  db_ = target;
  held_ = true;
  return kSuccess;
}

void PasteData::PasteInto(UID targetStory, int32 position) {
  if (!source_) return;
  text::CopyText(db_, *source_, start_, length_, targetStory, position, held_);
  held_ = false;
}

}  // namespace hs
