#pragma once
// The parent and bounds of a new frame.

#include "host/base/PMRect.h"
#include "host/base/UIDRef.h"
#include "host/layout/LayoutIDs.h"
#include "host/objects/IPMUnknown.h"

namespace hs {

// On the new-frame command: the parent (a spread layer, or UID 0 of the document's database) and
// the bounds in the parent's coordinates.
class INewFrameCmdData : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_INEWFRAMECMDDATA;

  virtual void Set(const UIDRef& parent, const PMRect& bounds) = 0;
  virtual UIDRef GetParent() const = 0;
  virtual PMRect GetBounds() const = 0;
};

}  // namespace hs
