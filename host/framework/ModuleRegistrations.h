#pragma once
// The implementation registrations of one module, filled by static initialisers.

#include "host/objects/ImplementationRegistration.h"
#include "host/objects/IPMUnknown.h"

#include <vector>

namespace hs {

class IPMStream;

// Each module (plug-in, test binary, the host library) compiles this framework with hidden
// symbols, so each has its own list. A source file registers its implementations with the
// HS_REGISTER_... macros; the registrations are in the list before any code of the module runs.
class __attribute__((visibility("hidden"))) ModuleRegistrations {
public:
  static std::vector<const ImplementationRegistration*>& List();

  struct Registrar {
    explicit Registrar(const ImplementationRegistration& record) { List().push_back(&record); }
  };
};

template <class Class>
ImplementationRegistration MakeRegistration(ImplementationID id) {
  ImplementationRegistration record;
  record.id = id;
  record.create = [](IPMUnknown* boss) -> IPMUnknown* { return new Class(boss); };
  record.destroy = [](IPMUnknown* instance) { delete static_cast<Class*>(instance); };
  record.size = []() -> std::size_t { return sizeof(Class); };
  return record;
}

template <class Class>
ImplementationRegistration MakePersistentRegistration(ImplementationID id) {
  ImplementationRegistration record = MakeRegistration<Class>(id);
  record.persistence = [](IPMUnknown* instance, IPMStream* stream, ImplementationID impl) {
    static_cast<Class*>(instance)->ReadWrite(stream, impl);
  };
  return record;
}

template <class Class, void (Class::*Snapshot)(IPMStream*, ImplementationID)>
ImplementationRegistration MakeSnapshotRegistration(ImplementationID id) {
  ImplementationRegistration record = MakeRegistration<Class>(id);
  record.snapshot = [](IPMUnknown* instance, IPMStream* stream, ImplementationID impl) {
    (static_cast<Class*>(instance)->*Snapshot)(stream, impl);
  };
  return record;
}

}  // namespace hs

#define HS_DETAIL_CONCAT2(a, b) a##b
#define HS_DETAIL_CONCAT(a, b) HS_DETAIL_CONCAT2(a, b)
// Names numbered by __COUNTER__, not by line: sources compiled together in one unit (unity build)
// may register on the same line.
#define HS_DETAIL_REGISTER(record_expression) HS_DETAIL_REGISTER_AS(record_expression, __COUNTER__)
#define HS_DETAIL_REGISTER_AS(record_expression, n)                                                    \
  static const ::hs::ImplementationRegistration HS_DETAIL_CONCAT(hsRegistration, n) = record_expression; \
  static const ::hs::ModuleRegistrations::Registrar HS_DETAIL_CONCAT(hsRegistrar, n) {                  \
    HS_DETAIL_CONCAT(hsRegistration, n)                                                                \
  }

// Registers Class (constructed from its boss) under the implementation ID.
#define HS_REGISTER_IMPLEMENTATION(Class, implID) HS_DETAIL_REGISTER(::hs::MakeRegistration<Class>(implID))
// The same, with Class::ReadWrite(IPMStream*, ImplementationID) as its persistence function.
#define HS_REGISTER_PERSISTENT_IMPLEMENTATION(Class, implID) \
  HS_DETAIL_REGISTER(::hs::MakePersistentRegistration<Class>(implID))
// The same as HS_REGISTER_IMPLEMENTATION, with a member function as its undo snapshot function.
#define HS_REGISTER_SNAPSHOT_IMPLEMENTATION(Class, implID, member) \
  HS_DETAIL_REGISTER((::hs::MakeSnapshotRegistration<Class, member>(implID)))
