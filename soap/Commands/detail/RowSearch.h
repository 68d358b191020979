#pragma once
// The search of a result list for its first matching row.

#include "soapH.h"

namespace command_detail {

/// Walks the rows of `list` in order, each viewed as a View, and assigns the first for which
/// `matches` is true to `found`. Items that are not rows are skipped. False, `found` untouched,
/// when none matches or there is no list.
template <class View, class Predicate>
bool FindRow(const vys__array* list, const Predicate& matches, View& found)
{
  const int count = list != nullptr ? list->__sizeitem : 0;
  for (int i = 0; i < count; ++i) {
    vys__array* row = list->GetArray(i);
    if (row == nullptr)
      continue;
    const View candidate(row);
    if (matches(candidate)) {
      found = candidate;
      return true;
    }
  }
  return false;
}

} // namespace command_detail
