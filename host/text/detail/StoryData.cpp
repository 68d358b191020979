/*
 * Holds a story as one string of UTF-16 units divided into threads, with a character and a
 * paragraph strand of runs over the same units, owned items sorted by position and an ordered list
 * of dictionaries. An edit must move all of these together: Insert and InsertFragment do so
 * through ShiftAfter, Erase and InsertThread in their own loops. These edits, InsertThread apart,
 * do not check their positions; IsEditable tells whether a range may be edited. Write and Read
 * share one field order.
 */
#include "host/text/detail/StoryData.h"

#include "host/styles/StyleIDs.h"
#include "host/text/TextIDs.h"
#include "host/text/detail/TextStreams.h"

#include <algorithm>
#include <map>
#include <set>

namespace hs::text {

namespace {

// One table for the whole program, so SetPropagates changes the answer for every story. Classes
// not listed do not propagate.
std::map<ClassID, bool>& PropagationFlags() {
  static std::map<ClassID, bool> flags = {
      {kTextAttrColorBoss, true}, {kTextAttrSizeBoss, true}, {kTextAttrListLevelBoss, true}};
  return flags;
}

AttributeList PropagatingPart(const AttributeList& list) {
  if (!list || list->IsEmpty()) return RunStore::EmptyList();
  bool all = true;
  for (int32 i = 0; i < list->CountBosses(); ++i) all = all && StoryData::Propagates(list->GetClassN(i));
  if (all) return list;
  auto kept = std::make_shared<AttributeBossList>(*list);
  kept->RemoveIf([](ClassID c) { return StoryData::Propagates(c); });
  return kept;
}

// Starts are not written, since Assign works them out again from the lengths on reading.
void WriteRuns(IPMStream* stream, const RunStore& runs) {
  uint32 count = static_cast<uint32>(runs.Count());
  stream->XferUInt32(count);
  for (int32 n = 0; n < runs.Count(); ++n) {
    const Run& run = runs.RunN(n);
    int32 length = run.length;
    uint32 style = run.style;
    stream->XferInt32(length);
    stream->XferUInt32(style);
    run.overrides->Write(stream);
  }
}

// Stops at the first run that cannot be read, so i in the message counts the complete ones. Assign
// then checks the lengths against total and merges equal neighbours, which can leave fewer runs
// than were read.
bool ReadRuns(IPMStream* stream, RunStore& runs, int32 total, const char* strand, std::string& error) {
  uint32 count = 0;
  stream->XferUInt32(count);
  if (!Good(stream)) {
    error = std::string(strand) + " run count is cut off";
    return false;
  }
  std::vector<Run> read;
  for (uint32 i = 0; i < count; ++i) {
    Run run;
    uint32 style = 0;
    stream->XferInt32(run.length);
    stream->XferUInt32(style);
    run.style = style;
    auto list = std::make_shared<AttributeBossList>();
    if (!Good(stream) || !list->Read(stream)) {
      error = "story text claims " + std::to_string(count) + " " + strand + " runs, its data hold " + std::to_string(i);
      return false;
    }
    run.overrides = list;
    read.push_back(std::move(run));
  }
  if (!runs.Assign(std::move(read), total)) {
    error = std::string(strand) + " runs do not cover the story's " + std::to_string(total) + " units";
    return false;
  }
  return true;
}

}  // namespace

bool StoryData::Propagates(ClassID attributeClass) {
  auto it = PropagationFlags().find(attributeClass);
  return it != PropagationFlags().end() && it->second;
}

void StoryData::SetPropagates(ClassID attributeClass, bool propagates) { PropagationFlags()[attributeClass] = propagates; }

StoryData::StoryData() { Reset(); }

// The smallest story that meets the rules Read checks: one CR, one thread without an owner and one
// unstyled run in each strand. A failed Read leaves this, not the earlier content.
void StoryData::Reset() {
  units_ = std::u16string(1, kTextChar_CR);
  threads_ = {Thread{0, 1, kInvalidUID, kInvalidClass, 0}};
  charRuns_.Assign({Run{1, kInvalidUID, RunStore::EmptyList()}}, 1);
  paraRuns_.Assign({Run{1, kInvalidUID, RunStore::EmptyList()}}, 1);
  owned_.clear();
  dictionaries_.clear();
}

// Threads lie in order of start, so the last one starting at or before the index holds it. Total()
// gives -1.
int32 StoryData::ThreadIndexAt(int32 index) const {
  if (index < 0 || index >= Total()) return -1;
  auto it = std::upper_bound(threads_.begin(), threads_.end(), index, [](int32 i, const Thread& t) { return i < t.start; });
  return static_cast<int32>(it - threads_.begin()) - 1;
}

bool StoryData::IsEditable(int32 start, int32 length) const {
  if (start < 0 || length < 0 || start >= Total()) return false;
  const Thread& thread = threads_[static_cast<std::size_t>(ThreadIndexAt(start))];
  // The closing CR of a thread is out of reach: in a thread at 10 with length 5, start 12 allows
  // length 2 but not 3. Length 0 right before that CR is allowed.
  return static_cast<int64>(start) + length <= thread.start + thread.length - 1;
}

// The search begins before index, so a CR at index still belongs to the paragraph it ends. It does
// not go past the thread's start.
int32 StoryData::ParagraphStart(int32 index) const {
  const int32 t = ThreadIndexAt(index);
  if (t < 0) return 0;
  const int32 first = threads_[static_cast<std::size_t>(t)].start;
  for (int32 i = index - 1; i >= first; --i) {
    if (units_[static_cast<std::size_t>(i)] == kTextChar_CR) return i + 1;
  }
  return first;
}

// Answers the position after the paragraph's CR, so the range from ParagraphStart to here includes
// it.
int32 StoryData::ParagraphEnd(int32 index) const {
  const int32 t = ThreadIndexAt(index);
  if (t < 0) return Total();
  const Thread& thread = threads_[static_cast<std::size_t>(t)];
  for (int32 i = index; i < thread.start + thread.length; ++i) {
    if (units_[static_cast<std::size_t>(i)] == kTextChar_CR) return i + 1;
  }
  return thread.start + thread.length;
}

// New characters take after the one on their left, except at the start of a paragraph or thread,
// where that one belongs to other text and the one at the position is used. Paragraph runs come
// from the paragraph the text joins.
Run StoryData::InheritedRun(bool paragraph, int32 position) const {
  const int32 t = ThreadIndexAt(position);
  const bool atParagraphStart = t < 0 || position == threads_[static_cast<std::size_t>(t)].start ||
                                units_[static_cast<std::size_t>(position - 1)] == kTextChar_CR;
  const int32 source = paragraph || atParagraphStart ? position : position - 1;
  const RunStore& store = Strand(paragraph);
  Run run = store.RunN(store.IndexAt(source));
  run.overrides = PropagatingPart(run.overrides);
  return run;
}

// Text put at a thread's start lengthens that thread and leaves its start alone. An item at the
// position itself moves, as its anchor now lies behind the new text: 3 units inserted at 5 take it
// to 8.
void StoryData::ShiftAfter(int32 position, int32 delta, int32 threadIndex) {
  threads_[static_cast<std::size_t>(threadIndex)].length += delta;
  for (std::size_t i = static_cast<std::size_t>(threadIndex) + 1; i < threads_.size(); ++i) threads_[i].start += delta;
  for (OwnedItem& item : owned_) {
    if (item.position >= position) item.position += delta;
  }
}

void StoryData::Insert(int32 position, const std::u16string& text) {
  if (text.empty()) return;
  // The runs are looked up while units, strands and threads still agree. The position must be
  // below Total(), where ThreadIndexAt would give -1 and ShiftAfter uses that as an index.
  const Run charRun = InheritedRun(false, position);
  const Run paraRun = InheritedRun(true, position);
  const int32 length = static_cast<int32>(text.size());
  const int32 t = ThreadIndexAt(position);
  units_.insert(static_cast<std::size_t>(position), text);
  charRuns_.Insert(position, length, charRun);
  paraRuns_.Insert(position, length, paraRun);
  ShiftAfter(position, length, t);
}

// First follows ownership: the items in the range, the threads they own, the items in those
// threads and so on until nothing new turns up. Then deletes all the ranges found. The items are
// returned because their objects are not touched here.
std::vector<OwnedItem> StoryData::Erase(int32 start, int32 length) {
  std::vector<OwnedItem> removed;
  if (length <= 0) return removed;
  std::vector<std::pair<int32, int32>> ranges{{start, length}};
  std::set<UID> owners;
  std::vector<std::pair<int32, int32>> pending{{start, length}};
  while (!pending.empty()) {
    const auto [from, count] = pending.back();
    pending.pop_back();
    for (const OwnedItem& item : owned_) {
      if (item.position < from || item.position >= from + count || !owners.insert(item.uid).second) continue;
      removed.push_back(item);
      for (const Thread& thread : threads_) {
        if (thread.owner != item.uid) continue;
        ranges.push_back({thread.start, thread.length});
        pending.push_back({thread.start, thread.length});
      }
    }
  }
  for (const OwnedItem& item : removed) Unregister(item.uid);
  // Back to front, so a deletion does not move the ranges still to come: with text at [3, 5) and
  // an owned thread at [20, 26), the thread goes first and 3 stays right.
  std::sort(ranges.begin(), ranges.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  for (const auto& [from, count] : ranges) {
    units_.erase(static_cast<std::size_t>(from), static_cast<std::size_t>(count));
    charRuns_.Erase(from, count);
    paraRuns_.Erase(from, count);
    std::erase_if(owned_, [from = from, count = count](const OwnedItem& item) {
      return item.position >= from && item.position < from + count;
    });
    for (OwnedItem& item : owned_) {
      if (item.position >= from + count) item.position -= count;
    }
    for (std::size_t i = 0; i < threads_.size();) {
      Thread& thread = threads_[i];
      // An owned thread deleted whole loses its entry, and i stays put because the next thread has
      // moved into its place. Later threads move down, and the one holding the range gets shorter.
      if (thread.start == from && thread.length == count && i > 0) {
        threads_.erase(threads_.begin() + static_cast<std::ptrdiff_t>(i));
        continue;
      }
      if (thread.start > from) {
        thread.start -= count;
      } else if (from < thread.start + thread.length) {
        thread.length -= count;
      }
      ++i;
    }
  }
  return removed;
}

std::vector<OwnedItem> StoryData::Replace(int32 start, int32 length, const std::u16string& text) {
  // The runs of the first unit are saved before Erase can remove them, and the new text takes them
  // with all their overrides. With length 0 the unit at start lends its runs.
  Fragment fragment = Copy(start, 1);
  std::vector<OwnedItem> removed = Erase(start, length);
  if (text.empty()) return removed;
  fragment.units = text;
  fragment.charRuns.front().length = fragment.paraRuns.front().length = static_cast<int32>(text.size());
  InsertFragment(start, fragment);
  return removed;
}

Fragment StoryData::Copy(int32 start, int32 length) const {
  Fragment fragment;
  fragment.units = units_.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(length));
  fragment.charRuns = charRuns_.Slice(start, length);
  fragment.paraRuns = paraRuns_.Slice(start, length);
  return fragment;
}

// Unlike Insert, this uses the runs that come with the text. In each strand they must add up to
// the number of units, or strands and text no longer match.
void StoryData::InsertFragment(int32 position, const Fragment& fragment) {
  if (fragment.units.empty()) return;
  const int32 t = ThreadIndexAt(position);
  const int32 length = static_cast<int32>(fragment.units.size());
  units_.insert(static_cast<std::size_t>(position), fragment.units);
  charRuns_.InsertRuns(position, fragment.charRuns);
  paraRuns_.InsertRuns(position, fragment.paraRuns);
  ShiftAfter(position, length, t);
}

void StoryData::ChangeRuns(bool paragraph, int32 start, int32 length, const std::function<void(Run&)>& change) {
  RunRange(paragraph, start, length);
  (paragraph ? paraRuns_ : charRuns_).Change(start, length, change);
}

// Paragraph attributes cover whole paragraphs, so the range widens: in "ab", CR, "cd", CR, start 1
// with length 3 becomes start 0 with length 6. The end is worked out first because it needs the
// old start.
void StoryData::RunRange(bool paragraph, int32& start, int32& length) const {
  if (!paragraph) return;
  const int32 end = ParagraphEnd(length > 0 ? start + length - 1 : start);
  start = ParagraphStart(start);
  length = end - start;
}

void StoryData::RestoreRuns(bool paragraph, int32 position, const std::vector<Run>& runs) {
  (paragraph ? paraRuns_ : charRuns_).Restore(position, runs);
}

// Relies on owned_ being sorted with at most one item per position. An invalid class matches any
// item. The pointer leads into owned_, so use it before the next change.
const OwnedItem* StoryData::OwnedAt(int32 position, ClassID itemClass) const {
  auto it = std::lower_bound(owned_.begin(), owned_.end(), position,
                             [](const OwnedItem& item, int32 p) { return item.position < p; });
  if (it == owned_.end() || it->position != position) return nullptr;
  return !itemClass.IsValid() || it->itemClass == itemClass ? &*it : nullptr;
}

// Only the owned list changes: an item removed here keeps its threads and its registration, which
// Erase would take away.
void StoryData::SetOwned(int32 position, ClassID itemClass, UID uid) {
  auto it = std::lower_bound(owned_.begin(), owned_.end(), position,
                             [](const OwnedItem& item, int32 p) { return item.position < p; });
  const bool present = it != owned_.end() && it->position == position;
  if (uid == kInvalidUID) {
    if (present) owned_.erase(it);
    return;
  }
  if (present) {
    *it = OwnedItem{position, itemClass, uid};
  } else {
    owned_.insert(it, OwnedItem{position, itemClass, uid});
  }
}

// Nothing lies behind the end, so nothing shifts. An unstyled last run without overrides simply
// grows, so one run can cover units of two threads.
int32 StoryData::AddThread(UID owner, ClassID ownerClass, int32 key, const std::u16string& text) {
  const int32 start = Total();
  const int32 length = static_cast<int32>(text.size()) + 1;
  units_ += text;
  units_ += kTextChar_CR;
  charRuns_.Insert(start, length, Run{length, kInvalidUID, RunStore::EmptyList()});
  paraRuns_.Insert(start, length, Run{length, kInvalidUID, RunStore::EmptyList()});
  threads_.push_back(Thread{start, length, owner, ownerClass, key});
  return start;
}

// The fragment must end in a CR, as Read demands of each thread; InsertThread tests for this
// itself.
int32 StoryData::AppendThread(UID owner, ClassID ownerClass, int32 key, const Fragment& fragment) {
  const int32 start = Total();
  const int32 length = static_cast<int32>(fragment.units.size());
  units_ += fragment.units;
  charRuns_.InsertRuns(start, fragment.charRuns);
  paraRuns_.InsertRuns(start, fragment.paraRuns);
  threads_.push_back(Thread{start, length, owner, ownerClass, key});
  return start;
}

int32 StoryData::FindThread(UID owner, int32 key) const {
  for (std::size_t i = 1; i < threads_.size(); ++i) {
    if (threads_[i].owner == owner && threads_[i].key == key) return static_cast<int32>(i);
  }
  return -1;
}

bool StoryData::IsWholeThread(int32 start, int32 length) const {
  const int32 t = ThreadIndexAt(start);
  return t > 0 && threads_[static_cast<std::size_t>(t)].start == start && threads_[static_cast<std::size_t>(t)].length == length;
}

// Position 0 is no boundary, so a new thread cannot come before the story's first one, which has
// to stay at index 0.
bool StoryData::IsThreadBoundary(int32 index) const {
  if (index == Total()) return true;
  const int32 t = ThreadIndexAt(index);
  return t > 0 && threads_[static_cast<std::size_t>(t)].start == index;
}

int32 StoryData::InsertThread(int32 at, UID owner, ClassID ownerClass, int32 key, const Fragment& fragment) {
  if (!IsThreadBoundary(at) || fragment.units.empty() || fragment.units.back() != kTextChar_CR) return -1;
  const int32 length = static_cast<int32>(fragment.units.size());
  auto place = std::find_if(threads_.begin(), threads_.end(), [at](const Thread& t) { return t.start >= at; });
  for (auto it = place; it != threads_.end(); ++it) it->start += length;
  // Taken before the insert makes place invalid. With threads at 0 and 10, 4 units inserted at 10
  // become thread 1, and the old thread 1 now starts at 14.
  const auto index = place - threads_.begin();
  threads_.insert(place, Thread{at, length, owner, ownerClass, key});
  for (OwnedItem& item : owned_) {
    if (item.position >= at) item.position += length;
  }
  units_.insert(static_cast<std::size_t>(at), fragment.units);
  charRuns_.InsertRuns(at, fragment.charRuns);
  paraRuns_.InsertRuns(at, fragment.paraRuns);
  return static_cast<int32>(index);
}

void StoryData::RenameOwners(const std::map<UID, UID>& renamed) {
  // Each UID is looked up once, so a map that swaps two UIDs works and chains are not followed.
  const auto rename = [&renamed](UID& uid) {
    auto found = renamed.find(uid);
    if (found != renamed.end()) uid = found->second;
  };
  for (OwnedItem& item : owned_) rename(item.uid);
  for (Thread& thread : threads_) rename(thread.owner);
  for (UID& dictionary : dictionaries_) rename(dictionary);
}

bool StoryData::IsRegistered(UID dictionary) const {
  return std::find(dictionaries_.begin(), dictionaries_.end(), dictionary) != dictionaries_.end();
}

// Adds at the end and skips a UID already there, so registering again keeps the order that
// FollowingDictionary reads.
void StoryData::Register(UID dictionary) {
  if (dictionary != kInvalidUID && !IsRegistered(dictionary)) dictionaries_.push_back(dictionary);
}

void StoryData::Unregister(UID dictionary) { std::erase(dictionaries_, dictionary); }

UID StoryData::FollowingDictionary(UID dictionary) const {
  auto it = std::find(dictionaries_.begin(), dictionaries_.end(), dictionary);
  return it == dictionaries_.end() || it + 1 == dictionaries_.end() ? kInvalidUID : *(it + 1);
}

void StoryData::Write(IPMStream* stream) const {
  // Without dictionaries the format that has no register is chosen, and the list is then left out
  // at the end.
  uint32 version = dictionaries_.empty() ? kFormatVersion : kFormatVersionWithRegister;
  stream->XferUInt32(version);
  std::vector<uchar> bytes;
  bytes.reserve(units_.size() * 2);
  for (char16_t unit : units_) {
    // Low byte first, whatever the machine's own order, just as Read puts them together.
    bytes.push_back(static_cast<uchar>(unit & 0xFF));
    bytes.push_back(static_cast<uchar>(unit >> 8));
  }
  uint32 count = static_cast<uint32>(units_.size());
  stream->XferUInt32(count);
  if (!bytes.empty()) stream->XferByte(bytes.data(), static_cast<int32>(bytes.size()));
  count = static_cast<uint32>(threads_.size());
  stream->XferUInt32(count);
  for (Thread thread : threads_) {
    uint32 owner = thread.owner;
    uint32 ownerClass = thread.ownerClass.Get();
    stream->XferInt32(thread.start);
    stream->XferInt32(thread.length);
    stream->XferUInt32(owner);
    stream->XferUInt32(ownerClass);
    stream->XferInt32(thread.key);
  }
  WriteRuns(stream, charRuns_);
  WriteRuns(stream, paraRuns_);
  count = static_cast<uint32>(owned_.size());
  stream->XferUInt32(count);
  for (OwnedItem item : owned_) {
    uint32 itemClass = item.itemClass.Get();
    uint32 uid = item.uid;
    stream->XferInt32(item.position);
    stream->XferUInt32(itemClass);
    stream->XferUInt32(uid);
  }
  if (dictionaries_.empty()) return;
  count = static_cast<uint32>(dictionaries_.size());
  stream->XferUInt32(count);
  for (UID dictionary : dictionaries_) {
    uint32 uid = dictionary;
    stream->XferUInt32(uid);
  }
}

bool StoryData::Read(IPMStream* stream, std::string& error) {
  const auto fail = [&](const std::string& what) {
    Reset();
    error = what;
    return false;
  };
  uint32 version = 0, count = 0;
  stream->XferUInt32(version);
  if (!Good(stream)) return fail("story text is empty");
  if (version != kFormatVersion && version != kFormatVersionWithRegister) return fail("story text has unknown format " + std::to_string(version));
  stream->XferUInt32(count);
  std::vector<uchar> bytes;
  // The limit keeps count * 2 within int32: 0x3FFFFFFF units make 0x7FFFFFFE bytes. Zero is
  // refused because even an empty story has its CR.
  if (!Good(stream) || count == 0 || count > 0x3FFFFFFF || !ReadExactly(stream, count * 2, bytes))
    return fail("story text claims " + std::to_string(count) + " units, more than its data hold");
  std::u16string units(count, u'\0');
  for (uint32 i = 0; i < count; ++i) units[i] = static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
  const int32 total = static_cast<int32>(count);

  stream->XferUInt32(count);
  std::vector<Thread> threads;
  for (uint32 i = 0; Good(stream) && i < count; ++i) {
    Thread thread;
    uint32 owner = 0, ownerClass = 0;
    stream->XferInt32(thread.start);
    stream->XferInt32(thread.length);
    stream->XferUInt32(owner);
    stream->XferUInt32(ownerClass);
    stream->XferInt32(thread.key);
    thread.owner = owner;
    thread.ownerClass = ClassID(ownerClass);
    if (Good(stream)) threads.push_back(thread);
  }
  if (!Good(stream) || threads.size() != count)
    return fail("story text claims " + std::to_string(count) + " threads, its data hold " + std::to_string(threads.size()));
  int32 at = 0;
  for (std::size_t i = 0; i < threads.size(); ++i) {
    const Thread& thread = threads[i];
    // Threads must follow each other without gaps, the first alone without an owner. Comparing the
    // length with total - at cannot overflow as at + length could: with total 12 and at 8, length
    // 4 passes and 5 fails.
    if (thread.start != at || thread.length < 1 || thread.length > total - at || (i == 0) != (thread.owner == kInvalidUID) ||
        units[static_cast<std::size_t>(at + thread.length - 1)] != kTextChar_CR)
      return fail("story thread " + std::to_string(i) + " does not fit the story's " + std::to_string(total) + " units");
    at += thread.length;
  }
  if (threads.empty() || at != total) return fail("story threads do not cover the story's " + std::to_string(total) + " units");

  RunStore charRuns, paraRuns;
  if (!ReadRuns(stream, charRuns, total, "character", error) || !ReadRuns(stream, paraRuns, total, "paragraph", error))
    return fail(error);

  stream->XferUInt32(count);
  std::vector<OwnedItem> owned;
  for (uint32 i = 0; Good(stream) && i < count; ++i) {
    OwnedItem item;
    uint32 itemClass = 0, uid = 0;
    stream->XferInt32(item.position);
    stream->XferUInt32(itemClass);
    stream->XferUInt32(uid);
    item.itemClass = ClassID(itemClass);
    item.uid = uid;
    if (Good(stream)) owned.push_back(item);
  }
  if (!Good(stream) || owned.size() != count)
    return fail("story text claims " + std::to_string(count) + " owned items, its data hold " + std::to_string(owned.size()));
  for (std::size_t i = 0; i < owned.size(); ++i) {
    // The last unit is a closing CR, so total - 1 is already too far. Positions must strictly
    // rise, because OwnedAt and SetOwned use binary search.
    if (owned[i].position < 0 || owned[i].position >= total - 1 || owned[i].uid == kInvalidUID ||
        (i > 0 && owned[i].position <= owned[i - 1].position))
      return fail("story owned item " + std::to_string(i) + " lies outside the story's text");
  }
  std::vector<UID> dictionaries;
  if (version == kFormatVersionWithRegister) {
    stream->XferUInt32(count);
    for (uint32 i = 0; Good(stream) && i < count; ++i) {
      uint32 uid = 0;
      stream->XferUInt32(uid);
      if (Good(stream)) dictionaries.push_back(uid);
    }
    if (!Good(stream) || dictionaries.size() != count)
      return fail("story text claims " + std::to_string(count) + " thread dictionaries, its data hold " +
                  std::to_string(dictionaries.size()));
  }
  // Members change only now that all checks have passed. A story read without a register ends up
  // with no dictionaries, even if it had some before.
  units_ = std::move(units);
  threads_ = std::move(threads);
  dictionaries_ = std::move(dictionaries);
  charRuns_ = std::move(charRuns);
  paraRuns_ = std::move(paraRuns);
  owned_ = std::move(owned);
  return true;
}

}  // namespace hs::text
