#pragma once
// The interface-scaling session preference.

#include "host/objects/IPMUnknown.h"

namespace hs {

class IInterfaceScalingPrefs : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IINTERFACESCALINGPREFS;

  // HostSettings::interfaceScaling (0 by default).
  virtual int32 GetScaling() const = 0;
};

}  // namespace hs
