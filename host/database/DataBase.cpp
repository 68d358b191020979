/*
 * Holds a database's objects as a map from UID to class, stored chunks and an optional live boss,
 * which GetBoss builds on first use. The state of an implementation comes from its live instance
 * if there is one, otherwise from its chunk; CaptureImplementation makes that choice, and
 * CaptureObject and Save build on it. NewUID and DeleteUID report to the running host's change
 * recorder, while NoteChange keeps a counted log of touched UIDs for ChangesSince. Find caches a
 * pointer to a map node, so code that erases objects calls ForgetLast first.
 */
#include "host/database/DataBase.h"

#include "host/database/ChangeRecorder.h"
#include "host/database/DataBaseHost.h"
#include "host/database/IDatabaseObserver.h"
#include "host/journal/Faults.h"
#include "host/journal/Journal.h"
#include "host/objects/Boss.h"
#include "host/objects/ClassTable.h"
#include "host/objects/ImplementationTable.h"
#include "host/base/MainThread.h"
#include "host/journal/PlugInCall.h"
#include "host/streams/MemoryXferBytes.h"
#include "host/streams/PMStream.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cstring>

namespace hs {

namespace {

ChangeRecorder* Recorder() {
  DataBaseHost* host = DataBaseHost::Running();
  return host ? host->GetChangeRecorder() : nullptr;
}

// Lowest byte first, whatever the machine's own order: 0x01020304 goes out as 04 03 02 01.
void PutUInt32(std::vector<uchar>& out, uint32 value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uchar>(value >> shift));
}

// Reads little-endian integers from a table, checking every length against what is left.
class TableReader {
public:
  explicit TableReader(const std::vector<uchar>& bytes) : bytes_(bytes) {}

  bool UInt32(uint32& value) {
    // position_ never passes the end, so the subtraction cannot wrap. With 10 bytes and position_
    // 8 only 2 are left: the read fails and position_ stays at 8.
    if (bytes_.size() - position_ < 4) return false;
    value = 0;
    for (int i = 0; i < 4; ++i) value |= static_cast<uint32>(bytes_[position_ + i]) << (8 * i);
    position_ += 4;
    return true;
  }
  bool Bytes(std::vector<uchar>& out, uint32 length) {
    // Checked before the assignment, so a huge length in a damaged table fails here instead of
    // causing a huge allocation.
    if (bytes_.size() - position_ < length) return false;
    out.assign(bytes_.begin() + static_cast<std::ptrdiff_t>(position_),
               bytes_.begin() + static_cast<std::ptrdiff_t>(position_ + length));
    position_ += length;
    return true;
  }
  bool AtEnd() const { return position_ == bytes_.size(); }
  std::size_t Position() const { return position_; }

private:
  const std::vector<uchar>& bytes_;
  std::size_t position_ = 0;
};

}  // namespace

const char* IDataBase::KindName(Kind kind) {
  switch (kind) {
    case Kind::kSession: return "session";
    case Kind::kDocument: return "document";
    case Kind::kLibrary: return "library";
    case Kind::kScrap: return "scrap";
  }
  return "?";
}

DataBase::DataBase(Kind kind) : kind_(kind) {
  // Atomic, so that databases made on different threads still get different serials; the first one
  // is 1.
  static std::atomic<uint64> serials{0};
  serial_ = ++serials;
  if (DataBaseHost* host = DataBaseHost::Running()) host->AddDataBase(this);
}

DataBase::~DataBase() {
  DestroyAll();
  if (DataBaseHost* host = DataBaseHost::Running()) host->RemoveDataBase(this);
}

void DataBase::DestroyAll() {
  // While this is set GetBoss returns null, so a boss being torn down cannot bring another object
  // to life.
  closing_ = true;
  if (!objects_.empty()) NoteChange();
  // Newest first: objects made later tend to depend on older ones, never the other way.
  while (!objects_.empty()) {
    auto last = std::prev(objects_.end());
    // The boss is moved out and its entry erased before it is disposed, so code run by its
    // teardown no longer finds this UID.
    std::unique_ptr<Boss> boss = std::move(last->second.instance);
    ForgetLast();
    objects_.erase(last);
    Boss::Dispose(std::move(boss));
  }
  observers_.clear();
  closing_ = false;
}

DataBase::Object* DataBase::Find(UID uid) {
  // The same object is asked for many times in a row (each of its interfaces in turn): the last
  // one found is kept (the map's nodes stay put until erased; erasing forgets it).
  if (uid == lastUID_ && last_) return last_;
  auto it = objects_.find(uid);
  if (it == objects_.end()) return nullptr;
  lastUID_ = uid;
  last_ = &it->second;
  return last_;
}

// Shares the lookup above; the only thing it changes is the cache of the last object found.
const DataBase::Object* DataBase::Find(UID uid) const { return const_cast<DataBase*>(this)->Find(uid); }

ClassID DataBase::GetClass(UID uid) const {
  const Object* object = Find(uid);
  return object ? object->boss : kInvalidClass;
}

bool16 DataBase::IsValidUID(UID uid) const { return Find(uid) ? kTrue : kFalse; }

// Null for an unknown UID, and for any UID while DestroyAll runs. The database keeps ownership of
// the boss.
Boss* DataBase::GetBoss(UID uid) {
  if (closing_) return nullptr;
  Object* object = Find(uid);
  if (!object) return nullptr;
  if (!object->instance) {
    const ClassDefinition& definition = ClassTable::Running()->Require(object->boss);
    object->instance = std::make_unique<Boss>(definition, this, uid);
  }
  return object->instance.get();
}

IPMUnknown* DataBase::Instantiate(UID uid, PMIID iid) {
  MainThread::Check("IDataBase::Instantiate");
  Boss* boss = GetBoss(uid);
  return boss ? boss->QueryInterface(iid) : nullptr;
}

// Unlike NewUID, this neither checks the class nor sets modified_, and it tells neither the
// recorder nor the observers.
UID DataBase::CreateRoot(ClassID boss) {
  UID uid = nextUID_++;
  objects_[uid].boss = boss;
  NoteChange(uid);
  root_ = uid;
  return uid;
}

UID DataBase::NewUID(ClassID boss) {
  MainThread::Check("IDataBase::NewUID");
  const ClassDefinition* definition = ClassTable::Running()->Find(boss);
  // A class that is missing, not defined or set to fail by Faults is refused before a UID is used
  // up.
  if (!definition || !definition->defined || Faults::Running()->IsCreateFailed(boss)) return kInvalidUID;
  UID uid = nextUID_++;
  objects_[uid].boss = boss;
  NoteChange(uid);
  // While building, the object is only entered in the change log: it does not mark the database
  // modified, is not recorded for undo and is not announced to observers.
  if (building_) return uid;
  modified_ = true;
  if (ChangeRecorder* recorder = Recorder()) recorder->DidCreate(*this, uid);
  // Iterates over a copy because a callback may add or remove observers. The check in the loop
  // then skips one that an earlier callback removed, whose pointer may no longer be valid.
  std::vector<Observer> observers = observers_;
  for (const Observer& entry : observers) {
    IDatabaseObserver* observer = entry.observer;
    if (!IsObserverRegistered(observer)) continue;
    CallPlugIn("IDatabaseObserver::ObjectCreated", [&] { observer->ObjectCreated(this, uid, boss); });
  }
  return uid;
}

bool16 DataBase::DeleteUID(UID uid) {
  MainThread::Check("IDataBase::DeleteUID");
  if (uid == root_ || !Find(uid)) return kFalse;
  // The recorder has to come first: the object's state is gone after DestroyObject.
  if (ChangeRecorder* recorder = Recorder()) recorder->WillDelete(*this, uid);
  DestroyObject(uid);
  modified_ = true;
  return kTrue;
}

void DataBase::DestroyObject(UID uid) {
  auto it = objects_.find(uid);
  if (it == objects_.end()) return;
  NoteChange(uid);
  std::unique_ptr<Boss> boss = std::move(it->second.instance);
  ForgetLast();
  objects_.erase(it);
  Boss::Dispose(std::move(boss));
}

void DataBase::NoteChange(UID uid) {
  ++changeCount_;
  // Without a single UID to name, the log is emptied and knownFrom_ moves up to the new count, so
  // ChangesSince refuses any earlier count and its caller must start afresh.
  if (uid == kInvalidUID) {
    changes_.clear();
    knownFrom_ = changeCount_;
    return;
  }
  // A run of changes to one object shares an entry: counts 7, 8 and 9 on the same UID leave one
  // entry with count 9.
  if (!changes_.empty() && changes_.back().uid == uid) {
    changes_.back().count = changeCount_;
    return;
  }
  // Bounded: the older half goes when it is full (who asks that far back works it all out anew).
  constexpr std::size_t kKept = 4096;
  if (changes_.size() == kKept) {
    // The count of the last entry dropped, here index 2047. A caller who has seen exactly that
    // count still gets a full answer, since only later changes are asked for.
    knownFrom_ = changes_[kKept / 2 - 1].count;
    changes_.erase(changes_.begin(), changes_.begin() + kKept / 2);
  }
  changes_.push_back({changeCount_, uid});
}

// Appends the UIDs changed after count, newest first, and may repeat one: with A at 5, B at 6 and
// A at 7, count 4 gives A, B, A. False means the log cannot tell, either because count is older
// than what is kept or because it lies ahead of the current count; uids is then left untouched.
bool DataBase::ChangesSince(uint64 count, std::vector<UID>& uids) const {
  if (count < knownFrom_ || count > changeCount_) return false;
  for (auto change = changes_.rbegin(); change != changes_.rend() && change->count > count; ++change) {
    uids.push_back(change->uid);
  }
  return true;
}

void DataBase::BeginTransaction() {
  MainThread::Check("IDataBase::BeginTransaction");
  ++transactionDepth_;
}

void DataBase::EndTransaction() {
  MainThread::Check("IDataBase::EndTransaction");
  if (transactionDepth_ == 0) {
    Journal::Write("database", "EndTransaction without BeginTransaction");
    return;
  }
  --transactionDepth_;
}

void DataBase::SetSysFile(const IDFile* file) {
  if (file) {
    sysFile_ = *file;
  } else {
    sysFile_.reset();
  }
}

void DataBase::SetOpenedFromFile(const IDFile* file) {
  if (file) {
    openedFrom_ = *file;
  } else {
    openedFrom_.reset();
  }
}

void DataBase::AddObserver(IDatabaseObserver* observer) {
  MainThread::Check("IDataBase::AddObserver");
  // Registering twice has no effect, so an observer gets one FirstNotification per registration
  // and one call per created object.
  if (!observer || IsObserverRegistered(observer)) return;
  // The boss behind the interface is stored too, so ForgetBoss can drop its observers by comparing
  // pointers, without calling into them.
  observers_.push_back({observer, Boss::FromInterface(observer)});
  CallPlugIn("IDatabaseObserver::FirstNotification", [&] { observer->FirstNotification(this); });
  int32 level = 0;
  CallPlugIn("IDatabaseObserver::GetNotificationLevel", [&] { level = observer->GetNotificationLevel(); });
  Journal::Write("db-observer", "registered, level " + std::to_string(level));
}

void DataBase::RemoveObserver(IDatabaseObserver* observer) {
  MainThread::Check("IDataBase::RemoveObserver");
  auto it = std::find_if(observers_.begin(), observers_.end(), [observer](const Observer& e) { return e.observer == observer; });
  if (it == observers_.end()) return;
  observers_.erase(it);
  Journal::Write("db-observer", "removed");
}

bool16 DataBase::IsObserverRegistered(const IDatabaseObserver* observer) const {
  return std::any_of(observers_.begin(), observers_.end(), [observer](const Observer& e) { return e.observer == observer; })
             ? kTrue
             : kFalse;
}

void DataBase::ForgetBoss(const Boss* boss) {
  std::erase_if(observers_, [boss](const Observer& e) { return e.boss == boss; });
}

// The list is a copy in ascending UID order, so callers can go through it while objects come and
// go.
std::vector<UID> DataBase::GetUIDs() const {
  std::vector<UID> uids;
  for (const auto& [uid, object] : objects_) uids.push_back(uid);
  return uids;
}

std::vector<UID> DataBase::GetUIDsOfClass(ClassID boss) const {
  std::vector<UID> uids;
  for (const auto& [uid, object] : objects_) {
    if (object.boss == boss) uids.push_back(uid);
  }
  return uids;
}

// Hands the bytes over and removes the chunk, so a second call gives nullopt. An empty chunk is a
// different answer: it gives an empty vector.
std::optional<std::vector<uchar>> DataBase::TakeChunk(UID uid, ImplementationID impl) {
  Object* object = Find(uid);
  if (!object) return std::nullopt;
  auto it = object->chunks.find(impl);
  if (it == object->chunks.end()) return std::nullopt;
  std::vector<uchar> bytes = std::move(it->second);
  object->chunks.erase(it);
  return bytes;
}

// Gives an empty vector both for an unknown UID and for an implementation with neither a live
// instance nor a chunk.
std::vector<uchar> DataBase::CaptureImplementation(UID uid, ImplementationID impl, bool snapshotFunction) {
  Object* object = Find(uid);
  if (!object) return {};
  if (object->instance && object->instance->FindInstance(impl)) {
    MemoryXferBytes* bytes = new MemoryXferBytes();
    PMStream* stream = new PMStream(bytes, true, PMStream::Direction::kWrite);
    object->instance->Transfer(impl, stream, snapshotFunction);
    // Taken before the release, after which the buffer may be gone.
    std::vector<uchar> result = bytes->TakeBytes();
    stream->Release();
    return result;
  }
  auto it = object->chunks.find(impl);
  return it == object->chunks.end() ? std::vector<uchar>() : it->second;
}

void DataBase::RestoreImplementation(UID uid, ImplementationID impl, const std::vector<uchar>& bytes,
                                     bool snapshotFunction) {
  Object* object = Find(uid);
  if (!object) return;
  NoteChange(uid);
  // A snapshot function needs a live instance to read the bytes, so the boss, and below it the
  // instance, is made if missing. Plain bytes do not need one.
  Boss* boss = snapshotFunction ? GetBoss(uid) : object->instance.get();
  if (boss && (boss->FindInstance(impl) || (snapshotFunction && boss->GetInstance(impl)))) {
    PMStream* stream = new PMStream(new MemoryXferBytes(bytes), true, PMStream::Direction::kRead);
    boss->Transfer(impl, stream, snapshotFunction);
    stream->Release();
    return;
  }
  // With no live instance the bytes wait as the chunk, where TakeChunk and CaptureImplementation
  // find them.
  object->chunks[impl] = bytes;
}

ObjectState DataBase::CaptureObject(UID uid) {
  ObjectState state;
  Object* object = Find(uid);
  if (!object) return state;
  state.boss = object->boss;
  // The chunks come first, then the current state of live persistent implementations replaces or
  // joins them; chunks of implementations not yet instantiated are thus kept as they are.
  state.chunks = object->chunks;
  if (object->instance) {
    const ImplementationTable& table = *ImplementationTable::Running();
    for (const Boss::Instance& instance : object->instance->GetInstances()) {
      const ImplementationEntry* entry = table.Find(instance.impl);
      if (entry && entry->IsPersistent()) state.chunks[instance.impl] = CaptureImplementation(uid, instance.impl, false);
    }
  }
  return state;
}

// Works whether or not the UID still exists, and replaces what is there. The boss is not built
// here but by the next GetBoss. The recorder is not told, so a restore does not itself become a
// recorded change.
void DataBase::RestoreObject(UID uid, const ObjectState& state) {
  DestroyObject(uid);
  NoteChange(uid);
  Object& object = objects_[uid];
  object.boss = state.boss;
  object.chunks = state.chunks;
  // Keeps NewUID from handing out this UID again: restoring UID 12 while nextUID_ is 10 raises it
  // to 13.
  if (uid >= nextUID_) nextUID_ = uid + 1;
}

// Writes the header (HSOT, version, root, next UID, object count), then for each object its UID,
// class and chunk count, followed by each chunk's implementation, length and bytes. One object
// without chunks makes 20 + 12 = 32 bytes. Load reads the fields in this same order, so the two
// must change together.
std::vector<uchar> DataBase::Save() {
  std::vector<uchar> out = {'H', 'S', 'O', 'T'};
  PutUInt32(out, kObjectTableVersion);
  PutUInt32(out, root_);
  PutUInt32(out, nextUID_);
  PutUInt32(out, static_cast<uint32>(objects_.size()));
  for (UID uid : GetUIDs()) {
    ObjectState state = CaptureObject(uid);
    PutUInt32(out, uid);
    PutUInt32(out, state.boss.Get());
    PutUInt32(out, static_cast<uint32>(state.chunks.size()));
    for (const auto& [impl, bytes] : state.chunks) {
      PutUInt32(out, impl.Get());
      PutUInt32(out, static_cast<uint32>(bytes.size()));
      out.insert(out.end(), bytes.begin(), bytes.end());
    }
  }
  return out;
}

void DataBase::Populate(UID root, UID nextUID, std::map<UID, ObjectState> objects) {
  assert(objects.count(root) && "the root is one of the objects");
  DestroyAll();
  ForgetLast();
  objects_.clear();
  for (auto& [uid, state] : objects) {
    Object& object = objects_[uid];
    object.boss = state.boss;
    object.chunks = std::move(state.chunks);
  }
  root_ = root;
  nextUID_ = nextUID;
  // Raises nextUID_ above the highest UID present: a given 5 with an object 9 becomes 10.
  for (const auto& [uid, object] : objects_) nextUID_ = std::max(nextUID_, uid + 1);
  modified_ = false;
  NoteChange();
}

// The old contents are destroyed before the table is read, so a failed load leaves an empty
// database without a root, not the previous one.
bool DataBase::Load(const std::vector<uchar>& table, std::string& error) {
  DestroyAll();
  root_ = kInvalidUID;
  nextUID_ = 1;
  modified_ = false;
  TableReader reader(table);
  // Drops the objects read so far, so no half-loaded table remains, and returns false for the
  // caller to pass on.
  const auto fail = [&](const std::string& what) {
    error = "object table " + what + " (at byte " + std::to_string(reader.Position()) + ")";
    ForgetLast();
    objects_.clear();
    root_ = kInvalidUID;
    nextUID_ = 1;
    NoteChange();
    return false;
  };
  std::vector<uchar> magic;
  uint32 version = 0, root = 0, next = 0, count = 0;
  if (!reader.Bytes(magic, 4) || std::memcmp(magic.data(), "HSOT", 4) != 0) return fail("has no HSOT header");
  if (!reader.UInt32(version) || !reader.UInt32(root) || !reader.UInt32(next) || !reader.UInt32(count))
    return fail("header is truncated");
  if (version != kObjectTableVersion) return fail("has unknown version " + std::to_string(version));
  for (uint32 i = 0; i < count; ++i) {
    uint32 uid = 0, boss = 0, chunks = 0;
    if (!reader.UInt32(uid) || !reader.UInt32(boss) || !reader.UInt32(chunks))
      return fail("is truncated in object " + std::to_string(i));
    // UIDs must be valid, unique and below next; with next 5, an object 5 is refused. NewUID can
    // therefore go on from next without meeting a UID in use.
    if (uid == kInvalidUID || uid >= next || objects_.count(uid)) return fail("has a bad UID " + std::to_string(uid));
    Object& object = objects_[uid];
    object.boss = ClassID(boss);
    for (uint32 c = 0; c < chunks; ++c) {
      uint32 impl = 0, length = 0;
      std::vector<uchar> bytes;
      if (!reader.UInt32(impl) || !reader.UInt32(length) || !reader.Bytes(bytes, length))
        return fail("is truncated in a chunk of UID " + std::to_string(uid));
      object.chunks[ImplementationID(impl)] = std::move(bytes);
    }
  }
  if (!reader.AtEnd()) return fail("has trailing bytes");
  if (!objects_.count(root)) return fail("lacks its root UID " + std::to_string(root));
  // Set only once the whole table has passed its checks.
  root_ = root;
  nextUID_ = next;
  NoteChange();
  return true;
}

}  // namespace hs
