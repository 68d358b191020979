#pragma once
// The host's object functions: creating objects and asking any interface about its boss.

#include "host/base/HostIDs.h"
#include "host/base/UIDRef.h"
#include "host/database/RecordedEdit.h"

namespace hs {

class IDataBase;
class IPMUnknown;

// A new object without UID of the class, queried for iid: the interface with one reference for
// the caller, or null when the class is unknown, creation is faulted or the boss lacks iid.
IPMUnknown* CreateObject(ClassID boss, PMIID iid);
template <class T>
T* CreateObject2(ClassID boss, PMIID iid = T::kDefaultIID) {
  return static_cast<T*>(CreateObject(boss, iid));
}

// About the boss behind any interface; the null reference, null or kInvalidClass for an object
// that is not a boss (or has no UID).
UIDRef GetUIDRef(const IPMUnknown* anyInterface);
IDataBase* GetDataBase(const IPMUnknown* anyInterface);
UID GetUID(const IPMUnknown* anyInterface);
ClassID GetClass(const IPMUnknown* anyInterface);

// The implementation instance (on the given boss) is about to change: inside a command the host
// snapshots it for undo (once per step); everywhere it marks the database modified. Nothing
// happens while the instance is being read, or for an object without UID.
void PreDirtyImplementation(const IPMUnknown* boss, const IPMUnknown* instance);
// The same for an edit the implementation records itself: inside a command the step keeps the
// record made by edit (unless it keeps the instance's whole state already); an implementation
// whose state is kept by a snapshot function is snapshotted as above.
void PreDirtyImplementation(const IPMUnknown* boss, const IPMUnknown* instance, const RecordedEditMaker& edit);

// Bosses alive in the process, for leak checks in tests.
std::size_t GetLiveObjectCount();

}  // namespace hs
