/*
 * Keeps UIDs in the order they were appended, duplicates included, next to the one database they
 * belong to.
 */
#include "host/base/UIDList.h"

#include <algorithm>
#include <cassert>

namespace hs {

UIDList::UIDList(const UIDRef& ref) : db_(ref.GetDataBase()) {
  // A reference without a valid UID still sets the database but leaves the list empty.
  if (ref.GetUID() != kInvalidUID) uids_.push_back(ref.GetUID());
}

int32 UIDList::Location(UID uid) const {
  auto it = std::find(uids_.begin(), uids_.end(), uid);
  return it == uids_.end() ? -1 : static_cast<int32>(it - uids_.begin());
}

void UIDList::Append(const UIDRef& ref) {
  // Adopting the database first lets the check below accept the first reference.
  if (db_ == nullptr) db_ = ref.GetDataBase();
  assert(ref.GetDataBase() == db_ && "UIDList holds the UIDs of one database only");
  uids_.push_back(ref.GetUID());
}

void UIDList::Remove(int32 index) {
  assert(index >= 0 && index < Length() && "UIDList index out of range");
  uids_.erase(uids_.begin() + index);
}

}  // namespace hs
