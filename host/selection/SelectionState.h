#pragma once
// What a document's selection holds.

#include "host/base/HostTypes.h"

#include <utility>
#include <vector>

namespace hs {

class IDataBase;

// A layout selection (page items, in selection order) or a text selection (a range of a story; a
// caret when start == end), or nothing.
struct SelectionState {
  enum class Kind { kNone, kLayout, kText };

  Kind kind = Kind::kNone;
  std::vector<UID> items;
  UID story = kInvalidUID;
  int32 start = 0;
  int32 end = 0;

  static SelectionState Layout(std::vector<UID> items) {
    SelectionState state;
    state.kind = items.empty() ? Kind::kNone : Kind::kLayout;
    state.items = std::move(items);
    return state;
  }
  static SelectionState Text(UID story, int32 start, int32 end) {
    SelectionState state;
    state.kind = Kind::kText;
    state.story = story;
    state.start = start;
    state.end = end;
    return state;
  }
  friend bool operator==(const SelectionState&, const SelectionState&) = default;
};

}  // namespace hs
