#pragma once
// Item positions in answers that hold fixed-size groups of scalars one after another.

#include <climits>

namespace command_detail {

/// The position of item `offset` of group `group` when every group holds `width` items; -1 (which
/// every reader answers with its default) when the position is negative or beyond int.
inline int FlatItemIndex(int group, int width, int offset)
{
  const long long index = static_cast<long long>(group) * width + offset;
  return index < 0 || index > INT_MAX ? -1 : static_cast<int>(index);
}

} // namespace command_detail
