#pragma once
// Server object of kind 8: a library.

#include "soap/Commands/SOBase.h"

/**
    The row of a library (kind 8 at 0, id at 1). Fields read by index: 5 name; 6 version; 7 id of
    the user who has it checked out (Library.CheckedoutBy); 8 auxiliary-data rows.
*/
class SOLibrary : public SOBase
{
 public:
  static constexpr int kKind = 8;

  /// Wraps a row without owning it.
  explicit SOLibrary(vys__array* row) : SOBase(row) {}

  /// A heap copy of the auxiliary-data rows at 8 (read each through SOAuxData); null without them.
  std::unique_ptr<vys__array> CloneAuxDataRows() const;
};
