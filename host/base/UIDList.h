#pragma once
// An ordered list of UIDs of one database.

#include "host/base/HostTypes.h"
#include "host/base/UIDRef.h"

#include <vector>

namespace hs {

// All entries belong to one database, fixed at construction (or by the first UIDRef appended
// to a list without one).
class UIDList {
public:
  UIDList() = default;
  explicit UIDList(IDataBase* db) : db_(db) {}
  explicit UIDList(const UIDRef& ref);

  IDataBase* GetDataBase() const { return db_; }
  int32 Length() const { return static_cast<int32>(uids_.size()); }
  bool IsEmpty() const { return uids_.empty(); }
  UID operator[](int32 index) const { return uids_.at(static_cast<std::size_t>(index)); }
  UID At(int32 index) const { return (*this)[index]; }
  UIDRef GetRef(int32 index) const { return UIDRef(db_, At(index)); }
  // -1 when absent.
  int32 Location(UID uid) const;
  bool Contains(UID uid) const { return Location(uid) >= 0; }

  void Append(UID uid) { uids_.push_back(uid); }
  // The reference must belong to the list's database.
  void Append(const UIDRef& ref);
  void Remove(int32 index);
  void Clear() { uids_.clear(); }
  const std::vector<UID>& GetUIDs() const { return uids_; }

  friend bool operator==(const UIDList&, const UIDList&) = default;

private:
  IDataBase* db_ = nullptr;
  std::vector<UID> uids_;
};

}  // namespace hs
