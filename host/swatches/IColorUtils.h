#pragma once
// Converting colours to RGB.

#include "host/base/UIDRef.h"
#include "host/objects/IPMUnknown.h"
#include "host/swatches/SwatchIDs.h"

#include <vector>

namespace hs {

// A utility interface (0x16107). Converts CMYK (6: r = (1 - c)(1 - k), ...), Lab D50 (7: L 0..1
// for 0..100, a and b 0..1 for -128..127, to sRGB) and grey (9: r = g = b = 1 - v) components to
// RGB in 0..1; the document's colour settings play no part. False (rgb untouched) for other codes
// or too few components.
class IColorUtils : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ICOLORUTILS;

  virtual bool16 ConvertToRGB(int32 colorSpace, const std::vector<PMReal>& components, const UIDRef& document,
                              std::vector<PMReal>& rgb) const = 0;
};

}  // namespace hs
