/*
 * Lets objects anchored in a range of story text take part when that range is removed, replaced,
 * taken out or copied. Each operation first collects the items of the range, then asks each for a
 * memento through guarded plug-in calls, so one failing item does not stop the others. Those calls
 * may shorten other threads of the story, so the two operations that remove text remember the
 * range as an offset in its thread and work out its start again before going on. Removal edits the
 * text only after every item was asked, and runs the items' delete commands last.
 */
#include "host/text/detail/ItemMementos.h"

#include "host/commands/CmdUtils.h"
#include "host/commands/ICommand.h"
#include "host/database/IDataBase.h"
#include "host/objects/ObjectModel.h"
#include "host/journal/PlugInCall.h"
#include "host/text/IOwnedItem.h"
#include "host/text/ITextModel.h"
#include "host/text/detail/OwnedObjects.h"
#include "host/text/detail/StoryData.h"
#include "host/text/detail/StoryEdit.h"

#include <algorithm>

namespace hs::text {

namespace {

using Commands = std::vector<InterfacePtr<ICommand>>;

// The items anchored in the range (not in the threads they own) whose objects answer IOwnedItem.
std::vector<std::pair<UID, InterfacePtr<IOwnedItem>>> OwnedItemsIn(const ITextModel& model, int32 start, int32 length) {
  // Gathered into a list of its own, because the calls made on these items can change the story's
  // owned items while the caller loops.
  std::vector<std::pair<UID, InterfacePtr<IOwnedItem>>> found;
  IDataBase* db = GetDataBase(&model);
  for (const OwnedItem& item : model.GetData().OwnedItems()) {
    // The range is half open: with start 10 and length 5, positions 10 to 14 match and 15 does
    // not. Subtracting start avoids a sum that could overflow.
    if (item.position < start || item.position - start >= length || !db->IsValidUID(item.uid)) continue;
    if (InterfacePtr<IOwnedItem> owned{UIDRef(db, item.uid), IID_IOWNEDITEM}) found.emplace_back(item.uid, std::move(owned));
  }
  return found;
}

InterfacePtr<ITextModelMemento> MementoOf(IOwnedItem& item) {
  InterfacePtr<ITextModelMemento> memento;
  CallPlugIn("IOwnedItem::CreateMemento", [&] { memento.reset(item.CreateMemento()); });
  return memento;
}

// Runs the memento call; true when it answered success without throwing.
template <class Call>
bool Succeeds(std::string_view where, Call&& call) {
  // Starts as a failure, so only a call that ran and set success counts.
  ErrorCode code = kFailure;
  return CallPlugIn(where, [&] { code = call(); }) && code == kSuccess;
}

// Where the range starts once other threads of the story changed: the same offset in the same
// thread (found by its owner and key).
class RangeAnchor {
public:
  RangeAnchor(const StoryData& story, int32 start) {
    const Thread& thread = story.Threads()[static_cast<std::size_t>(std::max(story.ThreadIndexAt(start), 0))];
    owner_ = thread.owner;
    key_ = thread.key;
    offset_ = start - thread.start;
  }
  int32 Start(const StoryData& story) const {
    // The primary thread has no owner and is index 0; a thread that is not found falls back to it
    // as well. For example, a range at 104 in a thread starting at 100 keeps offset 4; if 10
    // characters before that thread go, it starts at 90 and the result is 94.
    const int32 n = owner_ == kInvalidUID ? 0 : story.FindThread(owner_, key_);
    return story.Threads()[static_cast<std::size_t>(std::max(n, 0))].start + offset_;
  }

private:
  UID owner_ = kInvalidUID;
  int32 key_ = 0;
  int32 offset_ = 0;
};

}  // namespace

void RemoveText(ITextModel& model, int32 start, int32 length, const std::u16string* replacement) {
  IDataBase* db = GetDataBase(&model);
  const RangeAnchor anchor(model.GetData(), start);
  std::vector<UID> asked;
  Commands commands;
  for (auto& entry : OwnedItemsIn(model, start, length)) {
    const UID uid = entry.first;
    auto& item = entry.second;
    // Collected per item, so commands left by a memento that then failed are dropped with it
    // instead of being processed.
    Commands own;
    bool done = false;
    if (InterfacePtr<ITextModelMemento> memento = MementoOf(*item)) {
      done = Succeeds("ITextModelMemento::RemoveAndDelete", [&] { return memento->RemoveAndDelete(own); });
    } else {
      InterfacePtr<ICommand> command;
      CallPlugIn("IOwnedItem::CreateDeleteCommand", [&] { command.reset(item->CreateDeleteCommand()); });
      if (command) own.push_back(std::move(command));
      done = !own.empty();
    }
    // An item skipped here stays out of the asked list, so its objects are deleted below with
    // those of the ordinary items.
    if (!done) continue;
    asked.push_back(uid);
    for (InterfacePtr<ICommand>& command : own) {
      if (command) commands.push_back(std::move(command));
    }
  }
  start = anchor.Start(model.GetData());
  // A range without owned items that is not a whole thread is kept for undo as itself.
  const StoryData& current = model.GetData();
  // The binary search relies on owned items being sorted by position. The first one at or after
  // start decides for the whole range: if it lies at or past the end, none is inside.
  const auto firstOwned = std::lower_bound(current.OwnedItems().begin(), current.OwnedItems().end(), start,
                                           [](const OwnedItem& item, int32 p) { return item.position < p; });
  const bool plain = (firstOwned == current.OwnedItems().end() || firstOwned->position >= start + length) &&
                     !current.IsWholeThread(start, length);
  const int32 inserted = replacement ? static_cast<int32>(replacement->size()) : 0;
  StoryData& story = plain ? model.EditData([&] { return StoryEdit::Text(current, start, length, inserted); })
                           : model.EditData();
  std::vector<OwnedItem> removed = replacement ? story.Replace(start, length, *replacement) : story.Erase(start, length);
  // Items that gave their own commands are taken out of the list, or their objects would be
  // deleted here before those commands run.
  std::erase_if(removed, [&](const OwnedItem& item) { return std::find(asked.begin(), asked.end(), item.uid) != asked.end(); });
  DeleteOwnedObjects(db, removed);
  for (InterfacePtr<ICommand>& command : commands) CmdUtils::ProcessCommand(command);
}

ItemMementos TakeOutItemMementos(ITextModel& model, int32& start, int32 length) {
  const RangeAnchor anchor(model.GetData(), start);
  ItemMementos kept;
  for (auto& [uid, item] : OwnedItemsIn(model, start, length)) {
    InterfacePtr<ITextModelMemento> memento = MementoOf(*item);
    // The order matters: the copy must be made while the item's text is still in the story, and a
    // failed copy leaves that text in place.
    if (memento && Succeeds("ITextModelMemento::Copy", [&] { return memento->Copy(); }) &&
        Succeeds("ITextModelMemento::RemoveKeeping", [&] { return memento->RemoveKeeping(); }))
      kept.emplace_back(uid, std::move(memento));
  }
  // Updated even when no memento was kept, since a failed removal may already have changed other
  // threads.
  start = anchor.Start(model.GetData());
  return kept;
}

ItemMementos CopyItemMementos(const ITextModel& model, int32 start, int32 length) {
  ItemMementos copied;
  for (auto& [uid, item] : OwnedItemsIn(model, start, length)) {
    InterfacePtr<ITextModelMemento> memento = MementoOf(*item);
    if (memento && Succeeds("ITextModelMemento::Copy", [&] { return memento->Copy(); })) copied.emplace_back(uid, std::move(memento));
  }
  return copied;
}

}  // namespace hs::text
