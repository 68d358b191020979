#pragma once
// The runs of one attribute strand of a story (host-internal).

#include "host/base/HostTypes.h"
#include "host/text/AttributeBossList.h"

#include <functional>
#include <memory>
#include <vector>

namespace hs::text {

using AttributeList = std::shared_ptr<const AttributeBossList>;

// One run: a length, the style applied to it and its overrides (never null).
struct Run {
  int32 length = 0;
  UID style = kInvalidUID;
  AttributeList overrides;

  // Same style and equal overrides.
  bool SameAs(const Run& other) const;
};

// The runs cover [0, total) without gaps; every run is at least one character long. A run start
// is found by binary search over the starts, which edits keep up to date. Equal neighbours are
// merged after every change.
class RunStore {
public:
  RunStore();

  int32 Total() const { return total_; }
  int32 Count() const { return static_cast<int32>(runs_.size()); }
  const Run& RunN(int32 n) const { return runs_[static_cast<std::size_t>(n)]; }
  int32 StartN(int32 n) const { return starts_[static_cast<std::size_t>(n)]; }
  // The index of the run holding the position (0 <= position < Total()).
  int32 IndexAt(int32 position) const;

  // Characters inserted at the position take the run (merged with equal neighbours).
  void Insert(int32 position, int32 length, const Run& run);
  void Erase(int32 start, int32 length);
  // Calls change on a copy of every run (part) in the range, splitting at its ends, and merges.
  void Change(int32 start, int32 length, const std::function<void(Run&)>& change);
  // The runs of the range, cut to it.
  std::vector<Run> Slice(int32 start, int32 length) const;
  // Inserts the runs (in order) at the position.
  void InsertRuns(int32 position, const std::vector<Run>& runs);
  // Puts the runs (a slice taken earlier) back over the range they cover from the position, in
  // place of what covers it now, and merges.
  void Restore(int32 position, const std::vector<Run>& runs);
  // Replaces everything; false when the runs are not a sound cover of total characters.
  bool Assign(std::vector<Run> runs, int32 total);

  static AttributeList EmptyList();

private:
  // Makes a run start at the position (0 < position < Total()); returns the run index there.
  int32 SplitAt(int32 position);
  void Restart(std::size_t from);
  // Changes the run's length by delta and moves the later starts.
  void Grow(int32 n, int32 delta);
  void MergeAround(int32 first, int32 last);

  std::vector<Run> runs_;
  std::vector<int32> starts_;
  int32 total_ = 0;
};

}  // namespace hs::text
