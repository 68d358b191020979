#pragma once
// The host's own progress state.

#include "host/objects/IPMUnknown.h"

namespace hs {

class IProgressState : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IPROGRESSSTATE;

  // Journaled ("progress: state on|off").
  virtual void SetProgressActive(bool16 active) = 0;
};

}  // namespace hs
