#pragma once
// The record by which a module tells the host how to make one implementation.

#include "host/base/HostIDs.h"
#include "host/base/HostTypes.h"

#include <cstddef>

namespace hs {

class IPMUnknown;
class IPMStream;

// One implementation a module offers: the host creates instances on its bosses through create and
// deletes them through destroy. persistence is set for persistent implementations (the class's
// ReadWrite, called when the owning object is saved, loaded, copied or snapshotted for undo);
// snapshot is set for the few implementations whose undo state is something other than their
// persistent data, and then replaces persistence for undo.
struct ImplementationRegistration {
  ImplementationID id;
  IPMUnknown* (*create)(IPMUnknown* boss) = nullptr;
  void (*destroy)(IPMUnknown* instance) = nullptr;
  std::size_t (*size)() = nullptr;
  void (*persistence)(IPMUnknown* instance, IPMStream* stream, ImplementationID id) = nullptr;
  void (*snapshot)(IPMUnknown* instance, IPMStream* stream, ImplementationID id) = nullptr;
};

}  // namespace hs
