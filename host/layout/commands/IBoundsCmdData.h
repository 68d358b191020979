#pragma once
// The bounds a set-bounds command gives its item.

#include "host/base/PMRect.h"
#include "host/layout/LayoutIDs.h"
#include "host/objects/IPMUnknown.h"

namespace hs {

// On the set-bounds command: the bounds in spread coordinates, or in the item's own (inner)
// coordinates, so that a rotated or skewed item is resized along its own axes and keeps its angle.
class IBoundsCmdData : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IBOUNDSCMDDATA;

  virtual const PMRect& GetBounds() const = 0;
  virtual void SetBounds(const PMRect& bounds) = 0;
  // False (spread coordinates) until set.
  virtual bool16 IsInner() const = 0;
  virtual void SetInner(bool16 inner) = 0;
};

}  // namespace hs
