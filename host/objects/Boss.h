#pragma once
// The host object: a class ID and the interfaces its class binds.

#include "host/base/HostIDs.h"
#include "host/base/UIDRef.h"
#include "host/objects/ClassTable.h"
#include "host/objects/IPMUnknown.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace hs {

class DataBase;
class IPMStream;
struct ImplementationEntry;

// A boss: the object the plug-ins see through its interfaces. Each implementation is created the
// first time one of its IIDs is queried; a persistent implementation of a UID object is then read
// from the bytes its database keeps for it. One implementation bound under several IIDs has one
// instance; a UID object also answers the interfaces every UID object has (ClassTable). A boss
// without a UID deletes itself with its last reference; a UID boss belongs to its database. When
// its object is deleted (or its database closes) while references to it are still held, the boss
// is orphaned instead: it loses its database and UID, answers as a boss without UID and is deleted
// with its last reference, so that holders may still release it. Every call into an
// implementation's code is guarded (see CallPlugIn).
class Boss final : public IPMUnknown {
public:
  struct Instance {
    ImplementationID impl;
    IPMUnknown* object;
    bool reading;
  };

  // A boss without UID when db is null.
  Boss(const ClassDefinition& definition, DataBase* db, UID uid);
  ~Boss() override;
  Boss(const Boss&) = delete;
  Boss& operator=(const Boss&) = delete;

  // The boss behind any interface of any boss (null for host objects that are not bosses).
  static Boss* FromInterface(const IPMUnknown* anyInterface);
  // A new boss without UID holding one reference, queried for iid: the interface with that one
  // reference, or null (the boss is then gone).
  static IPMUnknown* CreateUnowned(const ClassDefinition& definition, PMIID iid);
  // Bosses alive in the process, for leak checks.
  static std::size_t GetLiveCount();
  // Deletes a UID boss whose object is gone, or orphans it while references are held.
  static void Dispose(std::unique_ptr<Boss> boss);

  IPMUnknown* QueryInterface(PMIID iid) const override;
  void AddRef() const override;
  void Release() const override;

  ClassID GetClass() const;
  DataBase* GetDataBase() const { return db_; }
  UID GetUID() const { return uid_; }
  UIDRef GetUIDRef() const;
  bool HasUID() const { return db_ != nullptr; }
  int32 GetRefCount() const { return refCount_; }

  const std::vector<Instance>& GetInstances() const { return instances_; }
  IPMUnknown* FindInstance(ImplementationID impl) const;
  ImplementationID FindImplementation(const IPMUnknown* object) const;
  bool IsReading(const IPMUnknown* object) const;
  // The instance of an implementation the class binds, created when needed; no reference added.
  IPMUnknown* GetInstance(ImplementationID impl) const;
  // Runs the instance's persistence function (or its snapshot function) on the stream; while
  // the stream reads, PreDirty calls of the instance do nothing. False when the implementation
  // has no such function or its code threw.
  bool Transfer(ImplementationID impl, IPMStream* stream, bool snapshotFunction) const;

private:
  IPMUnknown* CreateInstance(const ImplementationEntry& entry) const;
  const ClassDefinition::Binding* FindBinding(PMIID iid) const;
  void SetReading(ImplementationID impl, bool reading) const;

  const ClassDefinition& definition_;
  DataBase* db_;
  UID uid_;
  mutable int32 refCount_ = 0;
  mutable std::vector<Instance> instances_;
  mutable std::vector<ImplementationID> creating_;
  bool dying_ = false;
};

}  // namespace hs
