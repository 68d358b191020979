#pragma once
// Text taken out of or copied from a story, to be pasted elsewhere.

#include "host/text/detail/ItemMementos.h"
#include "host/text/detail/StoryData.h"

#include <memory>
#include <set>

namespace hs {

class IDataBase;
class PasteDataXRefContext;

// The characters of a range with exactly their runs and, when made from a story, the owned items
// anchored in it (inline frames, tables, footnotes, hidden texts) with the threads they own, at
// any depth. A range that is exactly an owned thread is carried as that thread (its owner and
// key) and pasted as a whole thread at a thread boundary.
class PasteData {
public:
  PasteData() = default;
  // Characters and runs only.
  explicit PasteData(text::Fragment fragment) : fragment_(std::move(fragment)) {}
  // The range of the story data of the database. Held: the items' objects belong to the paste
  // data (the text was taken out); the first paste anchors them, later pastes copy them.
  PasteData(IDataBase* db, const text::StoryData& story, int32 start, int32 length, bool held);

  // Host: the mementos of owned items (IOwnedItem) the text carries; they serve the first paste
  // (see IOwnedItem), later pastes copy those items the host's own way.
  void SetMementos(text::ItemMementos mementos) { mementos_ = std::move(mementos); }

  const text::Fragment& GetFragment() const { return fragment_; }
  int32 Length() const { return static_cast<int32>(fragment_.units.size()); }
  IDataBase* GetDataBase() const { return db_; }
  bool HoldsItems() const { return held_; }
  bool IsWholeThread() const;
  // The objects of the owned items the text carries (anchored in it or in the threads they own),
  // in the paste data's database; the whole thread's owner comes first.
  std::vector<UID> GetItems() const;

  // Moves the paste data to the context's place: each carried object the context maps is renamed;
  // in another database each other object is copied there (the copy utility's copy) and the
  // mapping recorded; the copies belong to the paste data. Unused mementos are moved first
  // (ITextModelMemento::Transfer), except for a first paste of taken-out text into its own
  // database. Paste data whose copies were undone starts again from the objects it was made
  // from. 0 on success, 1 when an object cannot be copied or a memento fails.
  ErrorCode TransferTo(PasteDataXRefContext& context);

  // Host: inserts the text at the position of the target story (of the paste data's database),
  // anchoring or copying the objects, then has the mementos moved by TransferTo put their text
  // back (Restore); the caller checked the position.
  void PasteInto(UID targetStory, int32 position);

private:
  // The items as GetItems lists them, without those passed and the items in their threads.
  std::vector<UID> ItemsBut(const std::set<UID>& passed) const;

  text::Fragment fragment_;
  IDataBase* db_ = nullptr;
  std::shared_ptr<text::StoryData> source_;
  int32 start_ = 0;
  int32 length_ = 0;
  bool held_ = false;
  // What the paste data was made from, for a paste after the copies it moved to were undone.
  IDataBase* originDb_ = nullptr;
  std::shared_ptr<const text::StoryData> origin_;
  text::ItemMementos mementos_;
  bool mementosUsed_ = false;
  // The items the mementos moved by TransferTo put back (by their UIDs in db_).
  std::set<UID> restored_;
};

}  // namespace hs
