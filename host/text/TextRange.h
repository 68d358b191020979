#pragma once
// A range of a story's text: its text model, start and end, and whether it is valid.

#include "host/base/UIDRef.h"
#include "host/text/RangeData.h"

namespace hs {

// A value: the text model (a story) and [start, end). A default range is invalid; an invalid
// range answers start and end -1.
class TextRange {
public:
  TextRange() = default;
  TextRange(const UIDRef& textModel, int32 start, int32 end)
      : textModel_(textModel), range_(start, end), valid_(!textModel.IsNull()) {}

  const UIDRef& GetTextModel() const { return textModel_; }
  bool IsValid() const { return valid_; }
  int32 Start() const { return valid_ ? range_.Start() : -1; }
  int32 End() const { return valid_ ? range_.End() : -1; }
  RangeData GetRange() const { return range_; }

private:
  UIDRef textModel_;
  RangeData range_;
  bool valid_ = false;
};

}  // namespace hs
