#pragma once
// The fill of a page item.

#include "host/objects/IPMUnknown.h"
#include "host/swatches/SwatchIDs.h"

namespace hs {

// On page items (0x6E02), persistent: the swatch the item is filled with (kInvalidUID: none).
class IFillData : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IFILLDATA;

  virtual UID GetFillSwatch() const = 0;
  virtual void SetFillSwatch(UID swatch) = 0;
};

}  // namespace hs
