#pragma once
// The justification spacing of a composed style.

#include "host/objects/IPMUnknown.h"
#include "host/textattrs/TextAttrIDs.h"

namespace hs {

// On a composed style (0x214): each spacing as minimum, desired, maximum (fractions, 1 = 100%).
class ISpacingStyle : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ISPACINGSTYLE;

  virtual void GetWordSpacing(PMReal* minimum, PMReal* desired, PMReal* maximum) const = 0;
  virtual void GetLetterSpacing(PMReal* minimum, PMReal* desired, PMReal* maximum) const = 0;
  virtual void GetGlyphScaling(PMReal* minimum, PMReal* desired, PMReal* maximum) const = 0;
};

}  // namespace hs
