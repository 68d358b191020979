#pragma once
// The object a link is about.

#include "host/links/LinkIDs.h"
#include "host/objects/IPMUnknown.h"

namespace hs {

// On links (0x8C2E).
class ILinkedObject : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ILINKEDOBJECT;

  // The UID of the placed content.
  virtual UID GetLinkedObjectUID() const = 0;
};

}  // namespace hs
