#pragma once
// Server object of kind 13: an user.

#include "soap/Commands/SOBase.h"

/**
    The row of an user (kind 13 at 0, id at 1). Fields read by index: 3 login name (User.Login); 4
    name.
*/
class SOUser : public SOBase
{
 public:
  static constexpr int kKind = 13;
  static constexpr int kFieldCount = 5;

  /// A new row of kFieldCount fields with the kind at 0, in `context` (on the heap without one).
  explicit SOUser(struct soap* context = nullptr) : SOBase(kKind, context, kFieldCount) {}
  /// Wraps a row without owning it.
  explicit SOUser(vys__array* row) : SOBase(row) {}
};
