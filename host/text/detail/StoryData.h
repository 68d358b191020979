#pragma once
// The text of one story: its units, threads, runs and owned items (host-internal).

#include "host/base/HostIDs.h"
#include "host/text/detail/RunStore.h"

#include <map>
#include <string>
#include <vector>

namespace hs {
class IPMStream;
}

namespace hs::text {

// A stretch of the index space: the primary thread has no owner; an owned thread (a table cell,
// a footnote, a hidden text) is owned by the UID of its owner and tagged with a key (the cell's
// grid id, 0 otherwise). Every thread ends in its terminator (U+000D).
struct Thread {
  int32 start = 0;
  int32 length = 0;
  UID owner = kInvalidUID;
  ClassID ownerClass;
  int32 key = 0;
};

// An owned item recorded at a text position.
struct OwnedItem {
  int32 position = 0;
  ClassID itemClass;
  UID uid = kInvalidUID;
};

// A copied piece of text: its units and the runs of both strands, cut to it.
struct Fragment {
  std::u16string units;
  std::vector<Run> charRuns;
  std::vector<Run> paraRuns;
};

// The index space of a story: the primary thread first, then the owned threads in the order
// they were added. The story's final character (the last thread's terminator) is never part of
// an edited range; a range lies inside one thread and does not include its terminator.
class StoryData {
public:
  StoryData();

  int32 Total() const { return static_cast<int32>(units_.size()); }
  const std::u16string& Units() const { return units_; }
  const std::vector<Thread>& Threads() const { return threads_; }
  const std::vector<OwnedItem>& OwnedItems() const { return owned_; }
  const RunStore& Strand(bool paragraph) const { return paragraph ? paraRuns_ : charRuns_; }

  // The thread holding the index, -1 outside the story.
  int32 ThreadIndexAt(int32 index) const;
  // The range is inside the story, inside one thread, and does not reach a terminator (length 0:
  // the position may be at the terminator, for an insertion).
  bool IsEditable(int32 start, int32 length) const;
  // The start of the paragraph holding the index (the character after the previous U+000D, or
  // the thread's start).
  int32 ParagraphStart(int32 index) const;
  // The end of the paragraph holding the index (one past its U+000D).
  int32 ParagraphEnd(int32 index) const;

  // Edits; the caller checked the range. Inserted text inherits the propagating attributes of
  // the character before it (at a paragraph start: of the character at the position).
  void Insert(int32 position, const std::u16string& text);
  // Returns the owned items whose anchors were removed (with the items of threads they owned).
  std::vector<OwnedItem> Erase(int32 start, int32 length);
  // Replaces the range by the text, which takes the runs of the range's first character; returns
  // the owned items whose anchors were removed.
  std::vector<OwnedItem> Replace(int32 start, int32 length, const std::u16string& text);
  Fragment Copy(int32 start, int32 length) const;
  void InsertFragment(int32 position, const Fragment& fragment);
  void ChangeRuns(bool paragraph, int32 start, int32 length, const std::function<void(Run&)>& change);
  // The range ChangeRuns changes: the paragraph strand's is widened to whole paragraphs.
  void RunRange(bool paragraph, int32& start, int32& length) const;
  // Puts runs of the strand (a slice taken earlier) back from the position.
  void RestoreRuns(bool paragraph, int32 position, const std::vector<Run>& runs);

  // Owned items: the record at the position (kInvalidClass: any class), and setting or (with the
  // nil UID) clearing one.
  const OwnedItem* OwnedAt(int32 position, ClassID itemClass = kInvalidClass) const;
  void SetOwned(int32 position, ClassID itemClass, UID uid);
  // Appends a thread of the owner (its text and terminator) at the end of the index space;
  // returns its start.
  int32 AddThread(UID owner, ClassID ownerClass, int32 key, const std::u16string& text);
  // Appends a thread of the owner holding the fragment, which is a whole thread's text (its runs
  // kept, its last unit the terminator); returns its start.
  int32 AppendThread(UID owner, ClassID ownerClass, int32 key, const Fragment& fragment);
  // The index of the owner's thread with the key; -1 when none.
  int32 FindThread(UID owner, int32 key) const;

  // Whole owned threads. A range that is exactly an owned thread (its terminator included) may be
  // erased and copied as a whole: erasing it removes the thread. A thread boundary is an owned
  // thread's start or the story's total length; a new thread goes there (the units after it
  // move on) and answers its index, -1 when the index is no boundary or the fragment does not end
  // in a terminator.
  bool IsWholeThread(int32 start, int32 length) const;
  bool IsThreadBoundary(int32 index) const;
  int32 InsertThread(int32 at, UID owner, ClassID ownerClass, int32 key, const Fragment& fragment);
  // Owned items, thread owners and registered dictionaries named in the map get its new UIDs (all
  // at once).
  void RenameOwners(const std::map<UID, UID>& renamed);

  // The register of thread dictionaries: UIDs in the order they were added. Erasing an item's
  // anchor removes it from the register with its threads.
  const std::vector<UID>& Dictionaries() const { return dictionaries_; }
  bool IsRegistered(UID dictionary) const;
  void Register(UID dictionary);
  void Unregister(UID dictionary);
  // The dictionary registered after the one given; kInvalidUID when it is the last or unknown.
  UID FollowingDictionary(UID dictionary) const;

  void Write(IPMStream* stream) const;
  // Replaces everything with what the stream holds; on damage leaves a new empty story and answers
  // false with error saying what is wrong.
  bool Read(IPMStream* stream, std::string& error);

  // Whether text inserted next to an attribute of the class takes it over. The host's own classes
  // do; classes of plug-ins (and any class the host does not know) never do.
  static bool Propagates(ClassID attributeClass);
  static void SetPropagates(ClassID attributeClass, bool propagates);

  // Version 2 adds the register of thread dictionaries; a story with an empty register is written
  // as version 1.
  static constexpr uint32 kFormatVersion = 1;
  static constexpr uint32 kFormatVersionWithRegister = 2;

private:
  void Reset();
  Run InheritedRun(bool paragraph, int32 position) const;
  void ShiftAfter(int32 position, int32 delta, int32 threadIndex);

  std::u16string units_;
  std::vector<Thread> threads_;
  RunStore charRuns_;
  RunStore paraRuns_;
  std::vector<OwnedItem> owned_;
  std::vector<UID> dictionaries_;
};

}  // namespace hs::text
