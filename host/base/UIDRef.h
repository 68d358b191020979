#pragma once
// A reference to a UID object: its database and its UID.

#include "host/base/HostTypes.h"

namespace hs {

class IDataBase;

// Equality compares the database pointer and the UID. The null reference (gNull) has neither.
class UIDRef {
public:
  constexpr UIDRef() = default;
  constexpr UIDRef(IDataBase* db, UID uid) : db_(db), uid_(uid) {}

  IDataBase* GetDataBase() const { return db_; }
  UID GetUID() const { return uid_; }
  bool IsNull() const { return db_ == nullptr || uid_ == kInvalidUID; }

  friend bool operator==(const UIDRef&, const UIDRef&) = default;

  static const UIDRef gNull;

private:
  IDataBase* db_ = nullptr;
  UID uid_ = kInvalidUID;
};

inline constexpr UIDRef kInvalidUIDRef{};

}  // namespace hs
