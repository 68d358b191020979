#include "host/textattrs/TabStop.h"

#include <algorithm>

namespace hs {

thread_local char32_t TabStop::tl_DefaultAlignChar = U'.';

void TabStop::SetLeader(const std::u16string& leader) {
  std::size_t keep = std::min<std::size_t>(leader.size(), kMaxLeaderLength);
  // A high surrogate as the last kept unit would be half of a pair.
  if (keep < leader.size() && keep > 0 && leader[keep - 1] >= 0xD800 && leader[keep - 1] <= 0xDBFF) --keep;
  leader_ = leader.substr(0, keep);
}

void TabStopTable::Insert(const TabStop& stop) {
  auto at = std::upper_bound(stops_.begin(), stops_.end(), stop.GetPosition(),
                             [](PMReal position, const TabStop& s) { return position < s.GetPosition(); });
  stops_.insert(at, stop);
}

}  // namespace hs
