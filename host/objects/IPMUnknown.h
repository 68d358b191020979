#pragma once
// The root of every host interface.

#include "host/base/HostConstants.h"
#include "host/base/HostTypes.h"

namespace hs {

// Every interface of a host object (boss) derives from IPMUnknown. Reference counts are kept per
// boss: AddRef or Release through any interface of a boss counts for the whole boss. A boss
// without a UID dies with its last reference; a UID boss lives in its database until it is
// deleted or the database closes.
class IPMUnknown {
public:
  virtual ~IPMUnknown() = default;
  // The interface under iid with one reference added, or null when the boss lacks it.
  virtual IPMUnknown* QueryInterface(PMIID iid) const = 0;
  virtual void AddRef() const = 0;
  virtual void Release() const = 0;
};

}  // namespace hs
