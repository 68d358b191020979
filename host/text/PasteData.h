#pragma once
// Text taken out of or copied from a story, to be pasted elsewhere.

#include "host/text/detail/StoryData.h"

namespace hs {

// The characters of a range with exactly their runs.
class PasteData {
public:
  PasteData() = default;
  explicit PasteData(text::Fragment fragment) : fragment_(std::move(fragment)) {}
  const text::Fragment& GetFragment() const { return fragment_; }
  int32 Length() const { return static_cast<int32>(fragment_.units.size()); }

private:
  text::Fragment fragment_;
};

}  // namespace hs
