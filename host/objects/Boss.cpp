/*
 * Implements a boss as a reference count plus a list of implementation instances that grows on
 * demand. A query goes from IID to binding to implementation, and creates the instance only when
 * the list lacks it; a persistent one on a UID object is then filled from its stored bytes. The
 * database pointer decides the lifetime: with it the boss outlives its last reference, without it
 * the last Release deletes it. Calls that create, destroy or transfer an instance go through
 * CallPlugIn, so the bookkeeping after them still runs when plug-in code throws.
 */
#include "host/objects/Boss.h"

#include "host/database/DataBase.h"
#include "host/database/DataBaseHost.h"
#include "host/journal/Faults.h"
#include "host/objects/ClassTable.h"
#include "host/objects/ImplementationTable.h"
#include "host/journal/PlugInCall.h"
#include "host/streams/MemoryXferBytes.h"
#include "host/streams/PMStream.h"

#include <algorithm>
#include <atomic>

namespace hs {

namespace {
std::atomic<std::size_t> gLiveBosses{0};
}

Boss::Boss(const ClassDefinition& definition, DataBase* db, UID uid) : definition_(definition), db_(db), uid_(uid) {
  ++gLiveBosses;
}

Boss::~Boss() {
  // Set before any instance goes: a Release from an instance's destructor must not delete the boss
  // a second time, and a query must not create new instances.
  dying_ = true;
  // Newest instance first; an instance may still query the boss for the older ones.
  while (!instances_.empty()) {
    Instance last = instances_.back();
    const ImplementationTable* table = ImplementationTable::Running();
    const ImplementationEntry* entry = table ? table->Find(last.impl) : nullptr;
    CallPlugIn("destroy " + ToHex(last.impl), [&] {
      if (entry) {
        entry->destroy(last.object);
      } else {
        // When the module's entry has been withdrawn or no table runs, the virtual destructor
        // still destroys the instance.
        delete last.object;
      }
    });
    instances_.pop_back();
  }
  if (DataBaseHost* host = DataBaseHost::Running()) host->BossDestroyed(this);
  --gLiveBosses;
}

Boss* Boss::FromInterface(const IPMUnknown* anyInterface) {
  if (!anyInterface) return nullptr;
  IPMUnknown* self = anyInterface->QueryInterface(IID_IBOSS);
  if (!self) return nullptr;
  auto* boss = static_cast<Boss*>(self);
  // Gives back the reference the query added, so the result is borrowed. The caller must already
  // hold a boss without UID: a count of 1 goes to 2 and back, but a count of 0 would end in
  // deletion.
  boss->Release();
  return boss;
}

IPMUnknown* Boss::CreateUnowned(const ClassDefinition& definition, PMIID iid) {
  auto* boss = new Boss(definition, nullptr, kInvalidUID);
  boss->AddRef();  // held while the interface is made, so that its constructor may query the boss
  IPMUnknown* result = boss->QueryInterface(iid);
  // With an interface found the count goes from 2 to 1 and the caller owns that reference. With
  // none it goes from 1 to 0 and the boss deletes itself.
  boss->Release();
  return result;
}

std::size_t Boss::GetLiveCount() { return gLiveBosses.load(); }

void Boss::Dispose(std::unique_ptr<Boss> boss) {
  // With no references held, the unique_ptr deletes the boss on return.
  if (!boss || boss->refCount_ <= 0) return;
  Boss* orphan = boss.release();
  // Without a database HasUID is false, so from here on the last Release deletes the boss.
  orphan->db_ = nullptr;
  orphan->uid_ = kInvalidUID;
  if (DataBaseHost* host = DataBaseHost::Running()) host->BossDestroyed(orphan);
}

ClassID Boss::GetClass() const { return definition_.id; }

UIDRef Boss::GetUIDRef() const { return UIDRef(db_, uid_); }

void Boss::AddRef() const { ++refCount_; }

void Boss::Release() const {
  // The count falls in every case, so a UID boss can stand at 0 and live on; Dispose reads that as
  // free to delete.
  if (--refCount_ > 0 || dying_ || HasUID()) return;
  delete this;
}

IPMUnknown* Boss::QueryInterface(PMIID iid) const {
  // Answered ahead of the fault and binding checks, so FromInterface works on a dying boss and on
  // a class that binds nothing.
  if (iid == IID_IBOSS) {
    AddRef();
    return const_cast<Boss*>(this);
  }
  Faults* faults = Faults::Running();
  // While no Faults runs, IID_IBOSS is the only interface answered.
  if (!faults || faults->IsHidden(definition_.id, iid)) return nullptr;
  const ClassDefinition::Binding* binding = FindBinding(iid);
  if (!binding) return nullptr;
  IPMUnknown* object = FindInstance(binding->impl);
  if (!object) {
    // A dying boss still hands out the instances it has left, but makes no new ones.
    if (dying_) return nullptr;
    const ImplementationEntry* entry = ImplementationTable::Running()->Find(binding->impl);
    if (!entry) return nullptr;
    object = CreateInstance(*entry);
    if (!object) return nullptr;
  }
  AddRef();
  return object;
}

// Starts from the implementation instead of an IID, so hidden interfaces play no part. The
// implementation must be bound by the class or, for a UID object, among the bindings all UID
// objects share.
IPMUnknown* Boss::GetInstance(ImplementationID impl) const {
  if (IPMUnknown* object = FindInstance(impl)) return object;
  if (dying_) return nullptr;
  const auto bindsImpl = [impl](const ClassDefinition::Binding& b) { return b.impl == impl; };
  bool bound = std::any_of(definition_.bindings.begin(), definition_.bindings.end(), bindsImpl);
  const ClassTable* classes = ClassTable::Running();
  if (!bound && HasUID() && classes) {
    const auto& universal = classes->GetUIDObjectBindings();
    bound = std::any_of(universal.begin(), universal.end(), bindsImpl);
  }
  const ImplementationTable* table = ImplementationTable::Running();
  const ImplementationEntry* entry = bound && table ? table->Find(impl) : nullptr;
  return entry ? CreateInstance(*entry) : nullptr;
}

IPMUnknown* Boss::CreateInstance(const ImplementationEntry& entry) const {
  // An implementation whose constructor asks for itself gets null rather than endless recursion.
  if (std::find(creating_.begin(), creating_.end(), entry.id) != creating_.end()) return nullptr;
  creating_.push_back(entry.id);
  IPMUnknown* object = nullptr;
  CallPlugIn("create " + ToHex(entry.id), [&] { object = entry.create(const_cast<Boss*>(this)); });
  // Reached even when the constructor threw; an ID left in the list would make every later
  // creation of this implementation answer null.
  creating_.erase(std::find(creating_.begin(), creating_.end(), entry.id));
  if (!object) return nullptr;
  // Listed before the read below, because Transfer looks the object up in instances_.
  instances_.push_back({entry.id, object, false});
  if (db_ && entry.IsPersistent()) {
    // An instance without stored bytes stays as its constructor left it.
    if (std::optional<std::vector<uchar>> chunk = db_->TakeChunk(uid_, entry.id)) {
      PMStream* stream = new PMStream(new MemoryXferBytes(std::move(*chunk)), true, PMStream::Direction::kRead);
      Transfer(entry.id, stream, false);
      stream->Release();
    }
  }
  return object;
}

const ClassDefinition::Binding* Boss::FindBinding(PMIID iid) const {
  // The class's own binding wins over the one shared by all UID objects.
  if (const ClassDefinition::Binding* binding = definition_.Find(iid)) return binding;
  const ClassTable* classes = ClassTable::Running();
  return HasUID() && classes ? classes->FindUIDObjectBinding(iid) : nullptr;
}

IPMUnknown* Boss::FindInstance(ImplementationID impl) const {
  for (const Instance& instance : instances_) {
    if (instance.impl == impl) return instance.object;
  }
  return nullptr;
}

// The boss itself, as returned for IID_IBOSS, is not in the list and gives kInvalidImpl.
ImplementationID Boss::FindImplementation(const IPMUnknown* object) const {
  for (const Instance& instance : instances_) {
    if (instance.object == object) return instance.impl;
  }
  return kInvalidImpl;
}

bool Boss::IsReading(const IPMUnknown* object) const {
  for (const Instance& instance : instances_) {
    if (instance.object == object) return instance.reading;
  }
  return false;
}

// Searches by implementation on each call, since the function run in between may create instances
// and move the elements of instances_.
void Boss::SetReading(ImplementationID impl, bool reading) const {
  for (Instance& instance : instances_) {
    if (instance.impl == impl) instance.reading = reading;
  }
}

bool Boss::Transfer(ImplementationID impl, IPMStream* stream, bool snapshotFunction) const {
  IPMUnknown* object = FindInstance(impl);
  const ImplementationTable* table = ImplementationTable::Running();
  const ImplementationEntry* entry = table ? table->Find(impl) : nullptr;
  if (!object || !entry) return false;
  // There is no fallback between the two: asking for a snapshot function that is not set gives
  // false, even when a persistence function exists.
  auto function = snapshotFunction ? entry->snapshot : entry->persistence;
  if (!function) return false;
  const bool reading = stream->IsReading() != kFalse;
  if (reading) SetReading(impl, true);
  bool ok = CallPlugIn(snapshotFunction ? "snapshot " + ToHex(impl) : "ReadWrite " + ToHex(impl),
                       [&] { function(object, stream, impl); });
  if (reading) SetReading(impl, false);
  return ok;
}

}  // namespace hs
