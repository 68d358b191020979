/*
 * Keeps the attribute runs of one strand in two parallel vectors, runs and start positions, plus
 * the total length. An edit cuts runs with SplitAt so that its range begins and ends on run
 * boundaries, changes whole runs, puts the later starts right and lets MergeAround join equal
 * neighbours. An edit that only lengthens or shortens one run goes through Grow instead. Restore
 * refuses a negative position; elsewhere the caller must rule it out.
 */
#include "host/text/detail/RunStore.h"

#include <algorithm>

namespace hs::text {

// Pointers are compared first, so runs sharing one list match without a look at its contents;
// IsEqual is reached only when both lists exist.
bool Run::SameAs(const Run& other) const {
  if (style != other.style) return false;
  if (overrides == other.overrides) return true;
  return overrides && other.overrides && overrides->IsEqual(*other.overrides);
}

// Runs filled in from here share one list, so SameAs matches them by pointer alone.
AttributeList RunStore::EmptyList() {
  static const AttributeList empty = std::make_shared<const AttributeBossList>();
  return empty;
}

RunStore::RunStore() = default;

// Takes the last start not above the position: with starts 0, 4 and 9, positions 4 and 8 both give
// run 1. Past the end the last run comes back, and an empty store gives -1.
int32 RunStore::IndexAt(int32 position) const {
  auto it = std::upper_bound(starts_.begin(), starts_.end(), position);
  return static_cast<int32>(it - starts_.begin()) - 1;
}

// Starts before from must already be right, because the sum begins at the end of run from - 1.
void RunStore::Restart(std::size_t from) {
  starts_.resize(runs_.size());
  int32 at = from == 0 ? 0 : starts_[from - 1] + runs_[from - 1].length;
  for (std::size_t i = from; i < runs_.size(); ++i) {
    starts_[i] = at;
    at += runs_[i].length;
  }
  total_ = at;
}

// Splitting run [4, 9) at 6 leaves lengths 2 and 3 and answers the index of the second. A position
// already on a boundary splits nothing, and Total() or beyond gives Count(), which serves as an
// end index.
int32 RunStore::SplitAt(int32 position) {
  if (position >= total_) return Count();
  const int32 n = IndexAt(position);
  const int32 start = StartN(n);
  if (start == position) return n;
  Run tail = runs_[static_cast<std::size_t>(n)];
  tail.length = start + runs_[static_cast<std::size_t>(n)].length - position;
  runs_[static_cast<std::size_t>(n)].length = position - start;
  runs_.insert(runs_.begin() + n + 1, tail);
  starts_.insert(starts_.begin() + n + 1, position);
  return n + 1;
}

// Looks one run beyond each end, since the outer neighbours may now equal the changed runs. Going
// backwards keeps the indexes still to visit valid after an erase.
void RunStore::MergeAround(int32 first, int32 last) {
  first = std::max(first - 1, 0);
  last = std::min(last + 1, Count() - 1);
  for (int32 i = last; i > first; --i) {
    Run& previous = runs_[static_cast<std::size_t>(i - 1)];
    const Run& current = runs_[static_cast<std::size_t>(i)];
    if (!previous.SameAs(current)) continue;
    previous.length += current.length;
    runs_.erase(runs_.begin() + i);
    starts_.erase(starts_.begin() + i);
  }
}

void RunStore::Grow(int32 n, int32 delta) {
  runs_[static_cast<std::size_t>(n)].length += delta;
  for (std::size_t i = static_cast<std::size_t>(n) + 1; i < starts_.size(); ++i) starts_[i] += delta;
  total_ += delta;
}

void RunStore::Insert(int32 position, int32 length, const Run& run) {
  if (length <= 0) return;
  Run piece = run;
  piece.length = length;
  if (!piece.overrides) piece.overrides = EmptyList();
  // Typing inside a run (or at its end) with its own attributes only lengthens it.
  if (position > 0 && position <= total_) {
    const int32 left = IndexAt(position - 1);
    if (runs_[static_cast<std::size_t>(left)].SameAs(piece)) return Grow(left, length);
  }
  const int32 n = SplitAt(position);
  runs_.insert(runs_.begin() + n, piece);
  starts_.insert(starts_.begin() + n, position);
  for (std::size_t i = static_cast<std::size_t>(n) + 1; i < runs_.size(); ++i) starts_[i] += length;
  total_ += length;
  MergeAround(n, n);
}

void RunStore::Erase(int32 start, int32 length) {
  if (length <= 0) return;
  // A piece from inside one run only shortens it.
  const int32 n = IndexAt(start);
  // The comparison is strict: a piece reaching the run's end takes the longer way below, so no run
  // shrinks to length 0 here.
  if (n >= 0 && start + length < StartN(n) + RunN(n).length) return Grow(n, -length);
  const int32 first = SplitAt(start);
  const int32 end = SplitAt(start + length);
  runs_.erase(runs_.begin() + first, runs_.begin() + end);
  starts_.erase(starts_.begin() + first, starts_.begin() + end);
  for (std::size_t i = static_cast<std::size_t>(first); i < runs_.size(); ++i) starts_[i] -= length;
  total_ -= length;
  if (!runs_.empty()) MergeAround(first, first);
}

void RunStore::Change(int32 start, int32 length, const std::function<void(Run&)>& change) {
  if (length <= 0) return;
  const int32 first = SplitAt(start);
  const int32 end = SplitAt(start + length);
  for (int32 i = first; i < end; ++i) change(runs_[static_cast<std::size_t>(i)]);
  MergeAround(first, end - 1);
}

std::vector<Run> RunStore::Slice(int32 start, int32 length) const {
  std::vector<Run> out;
  if (length <= 0) return out;
  for (int32 n = IndexAt(start); n < Count() && StartN(n) < start + length; ++n) {
    Run piece = RunN(n);
    const int32 from = std::max(StartN(n), start);
    const int32 to = std::min(StartN(n) + piece.length, start + length);
    piece.length = to - from;
    out.push_back(piece);
  }
  return out;
}

void RunStore::InsertRuns(int32 position, const std::vector<Run>& runs) {
  for (const Run& run : runs) {
    Insert(position, run.length, run);
    position += run.length;
  }
}

void RunStore::Restore(int32 position, const std::vector<Run>& runs) {
  int32 length = 0;
  for (const Run& run : runs) length += run.length;
  if (runs.empty() || length <= 0 || position < 0 || position + length > total_) return;
  const int32 first = SplitAt(position);
  const int32 end = SplitAt(position + length);
  runs_.erase(runs_.begin() + first, runs_.begin() + end);
  runs_.insert(runs_.begin() + first, runs.begin(), runs.end());
  // The starts from first on no longer match the runs until this call, and MergeAround erases from
  // both vectors in step.
  Restart(static_cast<std::size_t>(first));
  MergeAround(first, first + static_cast<int32>(runs.size()) - 1);
}

bool RunStore::Assign(std::vector<Run> runs, int32 total) {
  // Summed in 64 bits so that huge lengths cannot wrap round to a matching total.
  int64 sum = 0;
  for (Run& run : runs) {
    if (run.length <= 0) return false;
    if (!run.overrides) run.overrides = EmptyList();
    sum += run.length;
  }
  if (sum != total) return false;
  // Nothing is stored before this point, so refused runs leave the old ones in place.
  runs_ = std::move(runs);
  Restart(0);
  if (!runs_.empty()) MergeAround(0, Count() - 1);
  return true;
}

}  // namespace hs::text
