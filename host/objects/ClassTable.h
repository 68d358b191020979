#pragma once
// The host's table of boss classes and their interface bindings.

#include "host/base/HostIDs.h"
#include "host/plugins/PlugInResources.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace hs {

// The interfaces of one boss class. A binding remembers the module that declared it, so that the
// bindings of a module that failed to load can be withdrawn.
struct ClassDefinition {
  struct Binding {
    PMIID iid;
    ImplementationID impl;
    int owner;
  };

  ClassID id;
  int owner = -1;
  bool defined = false;
  std::vector<Binding> bindings;

  // The binding of iid, or null.
  const Binding* Find(PMIID iid) const;
};

// Boss classes by class ID. Definitions never move once made, so a boss may keep a pointer to
// its class for its whole life; add-ins declared later show up in existing bosses as well.
class ClassTable {
public:
  // The running host's class table, or null while no host runs; the host sets it for its lifetime.
  static ClassTable* Running();
  static void SetRunning(ClassTable* running);

  // Defines the class (or completes one known only through add-ins). A second definition of a
  // class is refused with false.
  bool Define(const BossDefinition& boss, int owner);
  // Adds interfaces to the class, defining an empty class when it is not yet known. An IID the
  // class already binds keeps its first binding; the refused IIDs are returned.
  std::vector<PMIID> AddInterfaces(ClassID id, const std::vector<InterfaceBinding>& interfaces, int owner);
  // Makes every UID object, of any class, answer the IID (unless its class binds it itself).
  void AddUIDObjectInterface(const InterfaceBinding& binding, int owner);
  // The binding every UID object has for the IID, or null.
  const ClassDefinition::Binding* FindUIDObjectBinding(PMIID iid) const;
  const std::vector<ClassDefinition::Binding>& GetUIDObjectBindings() const { return uidObjectBindings_; }
  // The implementation the class binds as its host state (IID_IHOSTSTATE), or kInvalidImpl.
  ImplementationID GetHostStateImpl(ClassID id) const;
  // The class, or null.
  const ClassDefinition* Find(ClassID id) const;
  // The class, made as an empty (undefined) class when unknown: objects of a class whose module
  // is gone keep their data but answer no interface.
  const ClassDefinition& Require(ClassID id) { return Get(id); }
  // Withdraws every binding and class definition of the module.
  void RemoveOwner(int owner);

private:
  ClassDefinition& Get(ClassID id);

  std::unordered_map<ClassID, std::unique_ptr<ClassDefinition>> classes_;
  std::vector<ClassDefinition::Binding> uidObjectBindings_;
};

}  // namespace hs
