#pragma once
// A service the host starts after loading the plug-ins and stops before unloading them.

#include "host/objects/IPMUnknown.h"

namespace hs {

// Sits on a provider of kStartupShutdownService. Startup runs once for each, in load order,
// after every plug-in is loaded; Shutdown once for each, in reverse order, before Unload. A
// service must have joined every thread it started by the end of Shutdown.
class IStartupShutdownService : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ISTARTUPSHUTDOWN;

  virtual void Startup() = 0;
  virtual void Shutdown() = 0;
};

}  // namespace hs
