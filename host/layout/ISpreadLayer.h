#pragma once
// The part of a document layer on one spread.

#include "host/layout/LayoutIDs.h"
#include "host/objects/IPMUnknown.h"

namespace hs {

// On spread layers (0x303), persistent. Each spread holds, for every document layer, a normal
// part and a guide part; the normal parts come first among the spread's children, in layer order,
// then the guide parts. Top-level page items are children of a spread layer.
class ISpreadLayer : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ISPREADLAYER;

  virtual UID GetDocLayerUID() const = 0;
  virtual bool16 IsGuideLayer() const = 0;
  // Host-internal, set when the spread layer is made.
  virtual void Set(UID documentLayer, bool16 guidePart) = 0;
};

}  // namespace hs
