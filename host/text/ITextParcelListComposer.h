#pragma once
// Composition of the text of a parcel list.

#include "host/objects/IPMUnknown.h"
#include "host/text/StoryThreadIDs.h"

namespace hs {

// Declared for objects whose thread is never shown (every operation does nothing); the host
// stand-in never calls it.
class ITextParcelListComposer : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ITEXTPARCELLISTCOMPOSER;

  virtual void Recompose() = 0;
  virtual void RecomposeThru(int32 index) = 0;
  virtual void ParcelsChanged() = 0;
};

}  // namespace hs
