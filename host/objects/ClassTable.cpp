/*
 * Maps class IDs to definitions and resolves IIDs to implementations, with a second list of
 * bindings shared by all UID objects. Modules may declare in any order, as an add-in for an
 * unknown class creates it undefined and Define completes it later. The first binding of an IID
 * wins, and the owner stored with each binding lets a module be withdrawn again.
 */
#include "host/objects/ClassTable.h"

#include "host/base/HostConstants.h"

#include <algorithm>

namespace hs {

const ClassDefinition::Binding* ClassDefinition::Find(PMIID iid) const {
  for (const Binding& binding : bindings) {
    // The pointer leads into the vector, so adding or removing bindings can invalidate it.
    if (binding.iid == iid) return &binding;
  }
  return nullptr;
}

ClassDefinition& ClassTable::Get(ClassID id) {
  auto& slot = classes_[id];
  if (!slot) {
    slot = std::make_unique<ClassDefinition>();
    slot->id = id;
  }
  return *slot;
}

bool ClassTable::Define(const BossDefinition& boss, int owner) {
  ClassDefinition& definition = Get(boss.id);
  if (definition.defined) return false;
  definition.defined = true;
  definition.owner = owner;
  // Interfaces added before the definition stay: if module 2 already bound an IID that module 1's
  // definition also lists, module 2's binding is kept and the refusal is not reported.
  AddInterfaces(boss.id, boss.interfaces, owner);
  return true;
}

std::vector<PMIID> ClassTable::AddInterfaces(ClassID id, const std::vector<InterfaceBinding>& interfaces, int owner) {
  ClassDefinition& definition = Get(id);
  std::vector<PMIID> refused;
  for (const InterfaceBinding& binding : interfaces) {
    // This also refuses the second of two equal IIDs within one list.
    if (definition.Find(binding.iid)) {
      refused.push_back(binding.iid);
      continue;
    }
    definition.bindings.push_back({binding.iid, binding.impl, owner});
  }
  return refused;
}

void ClassTable::AddUIDObjectInterface(const InterfaceBinding& binding, int owner) {
  if (FindUIDObjectBinding(binding.iid)) return;
  uidObjectBindings_.push_back({binding.iid, binding.impl, owner});
}

const ClassDefinition::Binding* ClassTable::FindUIDObjectBinding(PMIID iid) const {
  for (const ClassDefinition::Binding& binding : uidObjectBindings_) {
    if (binding.iid == iid) return &binding;
  }
  return nullptr;
}

ImplementationID ClassTable::GetHostStateImpl(ClassID id) const {
  const ClassDefinition* definition = Find(id);
  // Looks only at the class's own bindings, not at those shared by UID objects.
  const ClassDefinition::Binding* binding = definition ? definition->Find(IID_IHOSTSTATE) : nullptr;
  return binding ? binding->impl : kInvalidImpl;
}

const ClassDefinition* ClassTable::Find(ClassID id) const {
  auto it = classes_.find(id);
  return it == classes_.end() ? nullptr : it->second.get();
}

void ClassTable::RemoveOwner(int owner) {
  std::erase_if(uidObjectBindings_, [owner](const ClassDefinition::Binding& b) { return b.owner == owner; });
  for (auto& [id, definition] : classes_) {
    // The definition itself stays in the map, even when emptied, because bosses hold references to
    // it.
    auto& bindings = definition->bindings;
    bindings.erase(std::remove_if(bindings.begin(), bindings.end(), [owner](const auto& b) { return b.owner == owner; }),
                   bindings.end());
    if (definition->owner == owner) {
      // Lets a later Define succeed; bindings other modules added to the class remain.
      definition->defined = false;
      definition->owner = -1;
    }
  }
}

namespace {
ClassTable* gRunningClassTable = nullptr;
}  // namespace

ClassTable* ClassTable::Running() { return gRunningClassTable; }

void ClassTable::SetRunning(ClassTable* running) { gRunningClassTable = running; }

}  // namespace hs
