#pragma once
// One tab stop of a paragraph and the ordered table of them.

#include "host/base/HostTypes.h"

#include <string>
#include <vector>

namespace hs {

// A tab stop: position, alignment, leader and the character a decimal stop aligns on.
class TabStop {
public:
  enum Alignment : int32 { kTabAlignLeft = 0, kTabAlignCenter = 1, kTabAlignRight = 2, kTabAlignChar = 3 };
  static constexpr int32 kMaxLeaderLength = 8;

  // The alignment character of new stops on this thread, '.' on every new thread. Callers that
  // change it change it for the rest of the thread's life.
  static thread_local char32_t tl_DefaultAlignChar;

  TabStop() = default;

  PMReal GetPosition() const { return position_; }
  void SetPosition(PMReal position) { position_ = position; }
  int32 GetAlignment() const { return alignment_; }
  void SetAlignment(int32 alignment) { alignment_ = alignment; }
  char32_t GetAlignToChar() const { return alignChar_; }
  void SetAlignToChar(char32_t c) { alignChar_ = c; }
  int16 GetExtra() const { return extra_; }
  void SetExtra(int16 extra) { extra_ = extra; }

  // Keeps at most kMaxLeaderLength UTF-16 units of the leader, never half of a surrogate pair.
  void SetLeader(const std::u16string& leader);
  const std::u16string& GetLeader() const { return leader_; }
  int32 GetLeaderLength() const { return static_cast<int32>(leader_.size()); }

  friend bool operator==(const TabStop&, const TabStop&) = default;

private:
  PMReal position_ = 0.0;
  int32 alignment_ = kTabAlignLeft;
  std::u16string leader_;
  char32_t alignChar_ = tl_DefaultAlignChar;
  int16 extra_ = 0;
};

// The tab stops of a paragraph, kept sorted by position (stops at the same position keep the
// order they were inserted in).
class TabStopTable {
public:
  void Insert(const TabStop& stop);
  int32 size() const { return static_cast<int32>(stops_.size()); }
  bool empty() const { return stops_.empty(); }
  const TabStop& operator[](int32 index) const { return stops_[static_cast<std::size_t>(index)]; }
  void Clear() { stops_.clear(); }

  friend bool operator==(const TabStopTable&, const TabStopTable&) = default;

private:
  std::vector<TabStop> stops_;
};

}  // namespace hs
