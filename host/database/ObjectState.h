#pragma once
// The saved state of one UID object.

#include "host/base/HostIDs.h"
#include "host/base/HostTypes.h"

#include <map>
#include <vector>

namespace hs {

// An object as its database saves it: its class and one byte chunk per persistent
// implementation (the bytes of its ReadWrite), in implementation ID order. Chunks of
// implementations whose module is not loaded are kept as they are.
struct ObjectState {
  ClassID boss;
  std::map<ImplementationID, std::vector<uchar>> chunks;

  friend bool operator==(const ObjectState&, const ObjectState&) = default;
};

}  // namespace hs
