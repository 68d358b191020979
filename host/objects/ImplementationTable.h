#pragma once
// The host's table of implementations by implementation ID.

#include "host/base/HostIDs.h"
#include "host/objects/ImplementationRegistration.h"

#include <functional>
#include <unordered_map>

namespace hs {

class IPMUnknown;

// How the host makes, deletes, saves and snapshots one implementation.
struct ImplementationEntry {
  ImplementationID id;
  std::function<IPMUnknown*(IPMUnknown* boss)> create;
  void (*destroy)(IPMUnknown* instance) = nullptr;
  void (*persistence)(IPMUnknown* instance, IPMStream* stream, ImplementationID id) = nullptr;
  void (*snapshot)(IPMUnknown* instance, IPMStream* stream, ImplementationID id) = nullptr;
  int owner = -1;

  bool IsPersistent() const { return persistence != nullptr; }
  bool HasUndoState() const { return persistence != nullptr || snapshot != nullptr; }
};

class ImplementationTable {
public:
  // The running host's implementation table, or null while no host runs; the host sets it for its lifetime.
  static ImplementationTable* Running();
  static void SetRunning(ImplementationTable* running);

  // False when the ID is taken; the first registration stays.
  bool Add(const ImplementationRegistration& record, int owner);
  bool Add(ImplementationEntry entry);
  // Null for an unknown ID.
  const ImplementationEntry* Find(ImplementationID id) const;
  void RemoveOwner(int owner);

private:
  std::unordered_map<ImplementationID, ImplementationEntry> entries_;
};

}  // namespace hs
