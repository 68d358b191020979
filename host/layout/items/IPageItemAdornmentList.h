#pragma once
// The adornments of a page item.

#include "host/layout/LayoutIDs.h"
#include "host/objects/IPMUnknown.h"

namespace hs {

// On page items (0x2C25), persistent: adornment classes, each added once. Additions and removals
// are journaled ("adornment"), since adornments are what the user sees.
class IPageItemAdornmentList : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IPAGEITEMADORNMENTLIST;

  // True when an adornment of the class is on the item; the draw-order mask is accepted as the
  // host takes it (0x3FFF: every draw order).
  virtual bool16 HasAdornment(ClassID adornment, int32 drawOrderMask) const = 0;
  virtual void AddAdornment(ClassID adornment, int32 value) = 0;
  virtual void RemoveAdornment(ClassID adornment, int32 value) = 0;
};

}  // namespace hs
