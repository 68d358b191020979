#pragma once
// A range of text as command data.

#include "host/objects/IPMUnknown.h"
#include "host/text/TextIDs.h"

namespace hs {

// [start, end) of a story's index space; the copy-text command carries its source range under
// 0x1015 and its destination range under 0x101E.
class IRangeData : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ISOURCERANGEDATA;

  virtual void Set(int32 start, int32 end) = 0;
  virtual int32 GetStart() const = 0;
  virtual int32 GetEnd() const = 0;
  int32 GetLength() const { return GetEnd() - GetStart(); }
};

}  // namespace hs
