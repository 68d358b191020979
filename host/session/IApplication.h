#pragma once
// The host application.

#include "host/objects/IPMUnknown.h"

namespace hs {

class IApplication : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IAPPLICATION;

  // The handle of the main window (HostSettings::mainWindowHandle).
  virtual uint64 GetMainWindowHandle() const = 0;
};

}  // namespace hs
