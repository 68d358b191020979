#pragma once
// The baseline alignment settings of a composed style.

#include "host/objects/IPMUnknown.h"
#include "host/textattrs/TextAttrIDs.h"

namespace hs {

// On a composed style (0x420E).
class IGridAlignmentStyle : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IGRIDALIGNMENTSTYLE;

  // 1 when the paragraph aligns to the baseline (the align-to-baseline switch).
  virtual int32 GetValue1() const = 0;
  // A second switch the stand-in does not keep: always 0.
  virtual int16 GetValue2() const = 0;
};

}  // namespace hs
