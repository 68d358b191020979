/*
 * Carries a range of story text, with the items anchored in it, to a place in the same or another
 * database. The constructor copies the whole story and not just the range, because the threads
 * that anchored items own can lie outside it. TransferTo comes first: it brings the objects to the
 * target database, renames their owners in the story copy and fills restored_. PasteInto then
 * hands the copy to text::CopyText and uses restored_ to decide whether the mementos must run.
 * Both change held_, which says whether the next paste anchors the objects or copies them.
 */
#include "host/text/PasteData.h"

#include "host/database/IDataBase.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/UtilsBoss.h"
#include "host/journal/PlugInCall.h"
#include "host/scrap/IHostCopyUtils.h"
#include "host/text/PasteDataXRefContext.h"
#include "host/text/detail/OwnedObjects.h"

#include <algorithm>
#include <map>

namespace hs {

namespace {

// The items anchored in [start, start + length) and in the threads they own, each once; items
// already seen are passed over with their threads.
void CollectItems(const text::StoryData& story, int32 start, int32 length, std::vector<UID>& items, std::set<UID>& seen) {
  for (const text::OwnedItem& item : story.OwnedItems()) {
    // The insert into seen stands last so that an item outside the range is not marked and can
    // still be found through its thread. With start 10 and length 5, positions 10 to 14 pass.
    if (item.position < start || item.position - start >= length || !seen.insert(item.uid).second) continue;
    items.push_back(item.uid);
    for (const text::Thread& thread : story.Threads()) {
      if (thread.owner == item.uid) CollectItems(story, thread.start, thread.length, items, seen);
    }
  }
}

}  // namespace

// origin_ shares the snapshot with source_ and works here because source_ is declared, and so
// initialised, before it.
PasteData::PasteData(IDataBase* db, const text::StoryData& story, int32 start, int32 length, bool held)
    : fragment_(story.Copy(start, length)),
      db_(db),
      source_(std::make_shared<text::StoryData>(story)),
      start_(start),
      length_(length),
      held_(held),
      originDb_(db),
      origin_(source_) {}

bool PasteData::IsWholeThread() const { return source_ && source_->IsWholeThread(start_, length_); }

std::vector<UID> PasteData::GetItems() const { return ItemsBut({}); }

std::vector<UID> PasteData::ItemsBut(const std::set<UID>& passed) const {
  std::vector<UID> items;
  if (!source_) return items;
  std::set<UID> seen = passed;
  // The owner of a whole thread need not be anchored inside that thread, so the scan below could
  // miss it; it is added here and marked seen to keep it from being listed twice.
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
  restored_.clear();
  if (!source_ || !target) return kSuccess;
  std::vector<UID> items = GetItems();
  if (std::any_of(items.begin(), items.end(), [this](UID item) { return !db_->IsValidUID(item); }) && db_ != originDb_) {
    // The copies this paste data moved to were undone: copy again from the originals.
    db_ = originDb_;
    // Dropping const is harmless because source_ is not edited in place: renaming below works on a
    // fresh copy, so origin_ keeps the original UIDs.
    source_ = std::const_pointer_cast<text::StoryData>(origin_);
    held_ = false;
    items = GetItems();
  }
  // Stays empty once the mementos have served a paste, which makes their items ordinary objects
  // for the copying loop.
  std::set<UID> byMemento;
  if (!mementosUsed_) {
    for (const auto& [item, memento] : mementos_) byMemento.insert(item);
  }
  if (!byMemento.empty() && !(held_ && target == db_)) {
    for (auto& entry : mementos_) {
      const auto& item = entry.first;
      auto& memento = entry.second;
      // Starts as a failure so that a call that ends without setting it counts as one.
      ErrorCode code = kFailure;
      if (!CallPlugIn("ITextModelMemento::Transfer", [&] { code = memento->Transfer(context); }) || code != kSuccess ||
          (target != db_ && context.GetMapping(item) == kInvalidUID))
        return kFailure;
    }
  }
  InterfacePtr<IHostCopyUtils> copier(UtilsBoss::QueryUtils<IHostCopyUtils>());
  std::map<UID, UID> renamed;
  // Items put back by their mementos travel with them (with the items anchored in their threads).
  for (UID item : ItemsBut(byMemento)) {
    UID mapped = context.GetMapping(item);
    // Within the same database an unmapped object keeps its UID and needs no copy.
    if (mapped == kInvalidUID && target != db_) {
      if (copier) mapped = copier->CopyObjectIntoDatabase(db_, item, target);
      if (mapped == kInvalidUID) return kFailure;
      context.AddMapping(item, mapped);
    }
    if (mapped != kInvalidUID && mapped != item) renamed[item] = mapped;
  }
  for (UID item : byMemento) {
    const UID mapped = context.GetMapping(item);
    if (mapped != kInvalidUID && mapped != item) renamed[item] = mapped;
    // restored_ takes the UID valid after the move: item 40 mapped to 75 enters as 75, an unmapped
    // 40 as 40.
    restored_.insert(mapped == kInvalidUID ? item : mapped);
  }
  if (!renamed.empty()) {
    auto moved = std::make_shared<text::StoryData>(*source_);
    moved->RenameOwners(renamed);
    source_ = std::move(moved);
  }
  if (target != db_) {
    db_ = target;
    held_ = true;
  }
  return kSuccess;
}

void PasteData::PasteInto(UID targetStory, int32 position) {
  if (!source_) return;
  text::CopyText(db_, *source_, start_, length_, targetStory, position, held_, restored_);
  // The objects now belong to the target story, so a further paste has to copy them.
  held_ = false;
  if (restored_.empty()) return;
  restored_.clear();
  // Restore runs only after CopyText has put the text in place.
  mementosUsed_ = true;
  for (auto& entry : mementos_) {
    auto& memento = entry.second;
    CallPlugIn("ITextModelMemento::Restore", [&] { memento->Restore(); });
  }
}

}  // namespace hs
