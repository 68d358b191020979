/*
 * Keeps one entry per implementation ID, from which bosses create, destroy and transfer their
 * instances.
 */
#include "host/objects/ImplementationTable.h"

#include "host/objects/IPMUnknown.h"

namespace hs {

bool ImplementationTable::Add(const ImplementationRegistration& record, int owner) {
  ImplementationEntry entry;
  entry.id = record.id;
  entry.create = record.create;
  entry.destroy = record.destroy;
  entry.persistence = record.persistence;
  entry.snapshot = record.snapshot;
  entry.owner = owner;
  return Add(std::move(entry));
}

bool ImplementationTable::Add(ImplementationEntry entry) {
  // Fills in a plain delete, so callers can use destroy without a null test.
  if (!entry.destroy) entry.destroy = [](IPMUnknown* instance) { delete instance; };
  // emplace keeps an existing entry, so a second registration of an ID changes nothing and gives
  // false.
  return entries_.emplace(entry.id, std::move(entry)).second;
}

const ImplementationEntry* ImplementationTable::Find(ImplementationID id) const {
  auto it = entries_.find(id);
  return it == entries_.end() ? nullptr : &it->second;
}

void ImplementationTable::RemoveOwner(int owner) {
  // Pointers from Find to these entries end here; a boss that later destroys such an instance
  // finds no entry and deletes it directly.
  std::erase_if(entries_, [owner](const auto& item) { return item.second.owner == owner; });
}

namespace {
ImplementationTable* gRunningImplementationTable = nullptr;
}  // namespace

ImplementationTable* ImplementationTable::Running() { return gRunningImplementationTable; }

void ImplementationTable::SetRunning(ImplementationTable* running) { gRunningImplementationTable = running; }

}  // namespace hs
