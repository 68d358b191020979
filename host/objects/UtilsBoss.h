#pragma once
// The host's stateless utility interfaces.

#include "host/objects/IPMUnknown.h"

namespace hs {

// The utilities boss carries the host's utility interfaces; later tiers add theirs to it.
class UtilsBoss {
public:
  // The utility interface iid with a reference for the caller, or null.
  static IPMUnknown* QueryUtils(PMIID iid);
  template <class T>
  static T* QueryUtils() {
    return static_cast<T*>(QueryUtils(T::kDefaultIID));
  }
};

}  // namespace hs
