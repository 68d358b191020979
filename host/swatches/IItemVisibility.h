#pragma once
// Whether a page item is hidden.

#include "host/objects/IPMUnknown.h"
#include "host/swatches/SwatchIDs.h"

namespace hs {

// On page items, persistent: hidden items are not drawn or exported.
class IItemVisibility : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IITEMVISIBILITY;

  virtual bool16 IsHidden() const = 0;
  virtual void SetHidden(bool16 hidden) = 0;
};

}  // namespace hs
