#pragma once
// Making frames.

#include "host/base/PMRect.h"
#include "host/base/UIDRef.h"
#include "host/layout/LayoutIDs.h"
#include "host/objects/IPMUnknown.h"

namespace hs {

// A utility interface (0x2C39).
class IPathUtils : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IPATHUTILS;

  // Makes a rectangular graphic frame (0x6201) with the bounds (in the parent's coordinates) and
  // an identity transform, as a last child of the parent (a spread layer, or UID 0 of a document
  // database for a frame in no spread), in one undoable command that announces the new item.
  // kind, applyDefaults and the two options are accepted as the host takes them (2, true, 2, 1).
  // kInvalidUID when the command fails.
  virtual UID CreateRectangleFrame(const UIDRef& parent, const PMRect& bounds, int32 kind, bool16 applyDefaults,
                                   int32 option1, int32 option2) = 0;
};

}  // namespace hs
