/*
 * Keeps a pair of indices whose end does not lie before its start, fixed at construction as there
 * are no setters.
 */
#pragma once
// A range of text indices [start, end).

#include "host/base/HostTypes.h"

namespace hs {

class RangeData {
public:
  RangeData() = default;
  // A reversed pair collapses to an empty range: (7, 3) becomes [7, 7).
  RangeData(int32 start, int32 end) : start_(start), end_(end < start ? start : end) {}
  int32 Start() const { return start_; }
  int32 End() const { return end_; }
  int32 Length() const { return end_ - start_; }
  bool IsEmpty() const { return end_ == start_; }
  friend bool operator==(const RangeData&, const RangeData&) = default;

private:
  int32 start_ = 0;
  int32 end_ = 0;
};

}  // namespace hs
