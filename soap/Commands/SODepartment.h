#pragma once
// Server object of kind 14: a department.

#include "soap/Commands/SOBase.h"

/**
    The row of a department (kind 14 at 0, id at 1). Fields read by index: 3 name; 4 and 5 lists of
    int ids.
*/
class SODepartment : public SOBase
{
 public:
  static constexpr int kKind = 14;
  static constexpr int kFieldCount = 6;

  /// A new row of kFieldCount fields with the kind at 0, in `context` (on the heap without one).
  explicit SODepartment(struct soap* context = nullptr) : SOBase(kKind, context, kFieldCount) {}
  /// Wraps a row without owning it.
  explicit SODepartment(vys__array* row) : SOBase(row) {}

  /// Item i of the int list at 4 or 5; 0 when the list is missing or i is past its end. The counts
  /// are GetListCount4 and GetListCount5.
  int GetIdFromList4(int i) const;
  int GetIdFromList5(int i) const;
};
