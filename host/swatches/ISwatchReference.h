#pragma once
// The colour a swatch stands for.

#include "host/objects/IPMUnknown.h"
#include "host/swatches/SwatchIDs.h"

namespace hs {

// On colour swatches (0x133): a colour swatch is its own colour.
class ISwatchReference : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ISWATCHREFERENCE;

  virtual UID GetColorUID() const = 0;
};

}  // namespace hs
