#pragma once
// The library panels, one per open library.

#include "host/libraries/LibraryIDs.h"
#include "host/objects/IPMUnknown.h"

namespace hs {

class ICommand;

// On the provider of service 0x9801 (0x9801).
class ILibraryPanelService : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ILIBRARYPANELSERVICE;

  virtual int32 GetPanelCount() const = 0;
  // The panel entry of the n-th open library (answering 0x9812), with a reference; null outside.
  virtual IPMUnknown* QueryNthPanel(int32 n) const = 0;
  // The command that closes the entry's library (its UID data 0x1004 names the library); the
  // caller releases it. Null for an entry without a library.
  virtual ICommand* CreateCloseLibraryCommand(IPMUnknown* entry) const = 0;
};

}  // namespace hs
