#pragma once
// What the fill command applies.

#include "host/objects/IPMUnknown.h"
#include "host/swatches/SwatchIDs.h"

namespace hs {

// On the fill command (0x6E30): the render object to fill the items with.
class IFillCmdData : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IFILLCMDDATA;

  // A reference to the render object is held.
  virtual void SetRenderObject(IPMUnknown* renderObject) = 0;
  virtual IPMUnknown* GetRenderObject() const = 0;
};

}  // namespace hs
