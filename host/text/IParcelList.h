#pragma once
// The parcels a story thread is laid out in.

#include "host/base/UIDRef.h"
#include "host/objects/IPMUnknown.h"
#include "host/text/StoryThreadIDs.h"

namespace hs {

// 0x191. The stand-in composes text frames without parcels and never calls it; it is declared
// for objects whose thread is never shown (an empty list: no frame list, no parcels).
class IParcelList : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IPARCELLIST;

  // The frame list the parcels belong to; nil for none.
  virtual UIDRef GetFrameListRef() const = 0;
  virtual int32 GetParcelCount() const = 0;
};

}  // namespace hs
