#pragma once
// A colour: its colour space and components.

#include "host/objects/IPMUnknown.h"
#include "host/swatches/SwatchIDs.h"

#include <vector>

namespace hs {

// On colour swatches and on the create-colour command (0x1F01), persistent. Components are
// 0..1; the colour-space code is kColorSpace... (5 RGB, 6 CMYK, 7 Lab, 9 grey) or any other.
class IColorData : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ICOLORDATA;

  virtual int32 GetColorSpace() const = 0;
  virtual std::vector<PMReal> GetColorData() const = 0;
  virtual void SetColorData(int32 colorSpace, const std::vector<PMReal>& components) = 0;
};

}  // namespace hs
