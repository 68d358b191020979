/*
 * Creates objects from the running class table and answers questions about the boss behind an
 * interface pointer. The identity functions go through Boss::FromInterface, so a pointer with no
 * boss behind it gets a null or invalid answer. Both PreDirtyImplementation overloads end in one
 * helper, which decides what the change recorder is told and whether the database is marked
 * modified.
 */
#include "host/objects/ObjectModel.h"

#include "host/database/ChangeRecorder.h"
#include "host/database/DataBase.h"
#include "host/database/DataBaseHost.h"
#include "host/journal/Faults.h"
#include "host/objects/Boss.h"
#include "host/objects/ClassTable.h"
#include "host/objects/ImplementationTable.h"
#include "host/objects/InterfacePtr.h"
#include "host/base/MainThread.h"

namespace hs {

IPMUnknown* CreateObject(ClassID boss, PMIID iid) {
  MainThread::Check("CreateObject");
  Faults* faults = Faults::Running();
  // With no Faults object running, creation fails before the class table is touched.
  if (!faults || faults->IsCreateFailed(boss)) return nullptr;
  const ClassDefinition* definition = ClassTable::Running()->Find(boss);
  // A class can have an entry without being defined; it then counts as unknown.
  if (!definition || !definition->defined) return nullptr;
  return Boss::CreateUnowned(*definition, iid);
}

IPMUnknown* InstantiateInterface(const UIDRef& ref, PMIID iid) {
  if (ref.IsNull()) return nullptr;
  return ref.GetDataBase()->Instantiate(ref.GetUID(), iid);
}

UIDRef GetUIDRef(const IPMUnknown* anyInterface) {
  Boss* boss = Boss::FromInterface(anyInterface);
  return boss ? boss->GetUIDRef() : UIDRef();
}

IDataBase* GetDataBase(const IPMUnknown* anyInterface) { return GetUIDRef(anyInterface).GetDataBase(); }

UID GetUID(const IPMUnknown* anyInterface) { return GetUIDRef(anyInterface).GetUID(); }

ClassID GetClass(const IPMUnknown* anyInterface) {
  Boss* boss = Boss::FromInterface(anyInterface);
  return boss ? boss->GetClass() : kInvalidClass;
}

namespace {

void PreDirtyWith(const IPMUnknown* bossInterface, const IPMUnknown* instance, const RecordedEditMaker* edit) {
  MainThread::Check("PreDirty");
  Boss* boss = Boss::FromInterface(bossInterface);
  if (!boss || !boss->HasUID() || boss->IsReading(instance)) return;
  ImplementationID impl = boss->FindImplementation(instance);
  if (!impl.IsValid()) return;
  DataBase* db = boss->GetDataBase();
  // The change is noted even while the database is building; undo recording and the modified mark
  // are skipped then.
  db->NoteChange(boss->GetUID());
  if (db->IsBuilding()) return;
  const ImplementationEntry* entry = ImplementationTable::Running()->Find(impl);
  if (ChangeRecorder* recorder = DataBaseHost::Running()->GetChangeRecorder(); recorder && entry && entry->HasUndoState()) {
    // A snapshot function wins over a recorded edit. With persistence alone, a given edit goes to
    // WillEdit, and no edit goes to WillChange with false as its last argument.
    if (edit && entry->snapshot == nullptr) {
      recorder->WillEdit(*db, boss->GetUID(), impl, *edit);
    } else {
      recorder->WillChange(*db, boss->GetUID(), impl, entry->snapshot != nullptr);
    }
  }
  // Also reached without a recorder or undo state, so such a change still marks the database.
  db->SetModified(kTrue);
}

}  // namespace

void PreDirtyImplementation(const IPMUnknown* bossInterface, const IPMUnknown* instance) {
  PreDirtyWith(bossInterface, instance, nullptr);
}

void PreDirtyImplementation(const IPMUnknown* bossInterface, const IPMUnknown* instance, const RecordedEditMaker& edit) {
  PreDirtyWith(bossInterface, instance, &edit);
}

std::size_t GetLiveObjectCount() { return Boss::GetLiveCount(); }

}  // namespace hs
