#pragma once
// The host's database of UID objects.

#include "host/base/IDFile.h"
#include "host/database/IDataBase.h"
#include "host/database/ObjectState.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hs {

class Boss;

// The objects of one database, each with its class, its boss (made on first use) and the stored
// chunks of its persistent implementations not yet instantiated. Saving writes every object in
// UID order: an instantiated persistent implementation through its ReadWrite, any other chunk as
// it was loaded. Closing the database (deleting it) destroys its bosses, newest UID first.
class DataBase final : public IDataBase {
public:
  // A database with no objects yet; CreateRoot or Load gives it its root.
  explicit DataBase(Kind kind);
  ~DataBase() override;
  DataBase(const DataBase&) = delete;
  DataBase& operator=(const DataBase&) = delete;

  // IDataBase
  Kind GetKind() const override { return kind_; }
  UID GetRootUID() const override { return root_; }
  ClassID GetClass(UID uid) const override;
  bool16 IsValidUID(UID uid) const override;
  IPMUnknown* Instantiate(UID uid, PMIID iid) override;
  UID NewUID(ClassID boss) override;
  bool16 DeleteUID(UID uid) override;
  void BeginTransaction() override;
  void EndTransaction() override;
  int32 GetTransactionDepth() const override { return transactionDepth_; }
  bool16 IsModified() const override { return modified_ ? kTrue : kFalse; }
  void SetModified(bool16 modified) override { modified_ = modified != kFalse; }
  const IDFile* GetSysFile() const override { return sysFile_ ? &*sysFile_ : nullptr; }
  void SetSysFile(const IDFile* file) override;
  const IDFile* GetOpenedFromFile() const override { return openedFrom_ ? &*openedFrom_ : nullptr; }
  void SetOpenedFromFile(const IDFile* file) override;
  void AddObserver(IDatabaseObserver* observer) override;
  void RemoveObserver(IDatabaseObserver* observer) override;
  bool16 IsObserverRegistered(const IDatabaseObserver* observer) const override;

  // Makes the root object; the database must have none.
  UID CreateRoot(ClassID boss);
  std::vector<UID> GetUIDs() const;
  // The UIDs of the objects of that class, in UID order.
  std::vector<UID> GetUIDsOfClass(ClassID boss) const;
  // The number of objects (GetUIDs().size() without the list).
  std::size_t GetObjectCount() const { return objects_.size(); }
  // The UID the next new object gets.
  UID GetNextUID() const { return nextUID_; }
  // The object's boss, made on first use; null for an unknown UID or a closing database.
  Boss* GetBoss(UID uid);
  // Hands out (and forgets) the stored chunk of an implementation about to be instantiated.
  std::optional<std::vector<uchar>> TakeChunk(UID uid, ImplementationID impl);

  // The bytes of one implementation (its ReadWrite, or its snapshot function), whether
  // instantiated or still stored.
  std::vector<uchar> CaptureImplementation(UID uid, ImplementationID impl, bool snapshotFunction);
  // Puts the bytes back into the live instance (read with PreDirty muted), or into the stored
  // chunk when the implementation is not instantiated.
  void RestoreImplementation(UID uid, ImplementationID impl, const std::vector<uchar>& bytes, bool snapshotFunction);
  ObjectState CaptureObject(UID uid);
  // Brings back an object (with its UID) that DestroyObject removed; no observer is told.
  void RestoreObject(UID uid, const ObjectState& state);
  // Removes the object without recording anything.
  void DestroyObject(UID uid);

  // The object table: "HSOT", format version, root UID, next UID, object count, then per object
  // its UID, class and chunks (implementation ID, length, bytes). All integers are 32-bit
  // little-endian.
  std::vector<uchar> Save();
  // Replaces every object with those of the table; on malformed bytes the database is left empty
  // and error says where the table is damaged.
  bool Load(const std::vector<uchar>& table, std::string& error);
  // Replaces every object with the given ones (already checked: the root is among them, every UID
  // is below nextUID); nothing is recorded or notified and the database is not modified.
  void Populate(UID root, UID nextUID, std::map<UID, ObjectState> objects);

  // While a document is put together (made new or opened), creations and PreDirty make no undo
  // record, do not mark the database modified and tell no database observer.
  void SetBuilding(bool building) { building_ = building; }
  bool IsBuilding() const { return building_; }

  // Called by the host when a boss dies: drops it from the observer list.
  void ForgetBoss(const Boss* boss);

  // A count that grows with every change of the database's objects (PreDirty, creation,
  // deletion, what undo and redo put back, and a load replacing them all), so that what is worked
  // out from them (a story's composition, the list of stories) can tell whether it is still current.
  uint64 GetChangeCount() const { return changeCount_; }
  // A number no other database of the process has had, so that what is kept per database (by its
  // address) can tell a later database at the same address from it.
  uint64 GetSerial() const { return serial_; }
  // Counts a change of the object (kInvalidUID: of any object, as a load replacing them all).
  void NoteChange(UID uid = kInvalidUID);
  // The objects changed after the count was read (each at least once, possibly more, in no set
  // order), so that what is worked out from a few of them is brought up to date without going
  // over the rest; false when the database no longer knows (the count is too old, or every object
  // may have changed since).
  bool ChangesSince(uint64 count, std::vector<UID>& uids) const;

  static constexpr uint32 kObjectTableVersion = 1;

private:
  struct Object {
    ClassID boss;
    std::unique_ptr<Boss> instance;
    std::map<ImplementationID, std::vector<uchar>> chunks;
  };

  Object* Find(UID uid);
  const Object* Find(UID uid) const;
  void ForgetLast() {
    lastUID_ = kInvalidUID;
    last_ = nullptr;
  }
  void DestroyAll();

  Kind kind_;
  UID root_ = kInvalidUID;
  UID nextUID_ = 1;
  std::map<UID, Object> objects_;
  // The object Find found last.
  UID lastUID_ = kInvalidUID;
  Object* last_ = nullptr;
  int32 transactionDepth_ = 0;
  bool modified_ = false;
  bool closing_ = false;
  bool building_ = false;
  uint64 changeCount_ = 0;
  uint64 serial_;
  // The latest changes, oldest first, each with the count after it (a change of the object just
  // noted moves that one on); every change after knownFrom_ is among them.
  struct NotedChange {
    uint64 count;
    UID uid;
  };
  std::vector<NotedChange> changes_;
  uint64 knownFrom_ = 0;
  std::optional<IDFile> sysFile_;
  std::optional<IDFile> openedFrom_;
  struct Observer {
    IDatabaseObserver* observer;
    const Boss* boss;
  };
  std::vector<Observer> observers_;
};

}  // namespace hs
