#pragma once
// Server object of kind 16: a binary.

#include "soap/Commands/SOBase.h"

/**
    The row of a binary (kind 16 at 0, id at 1). Fields read by index: 3 name; 4 int; 5 file name
    (Binary.FileName); 6 file-type name; 7 auxiliary-data rows; 8 user who has it checked out
    (Binary.Checkoutby); 9, 10 text; 14 stage id (Binary.Stage); 15 file-type id.
*/
class SOBinaries : public SOBase
{
 public:
  static constexpr int kKind = 16;

  /// Wraps a row without owning it.
  explicit SOBinaries(vys__array* row) : SOBase(row) {}

  /// A heap copy of the auxiliary-data rows at 7 (read each through SOAuxData); null without them.
  std::unique_ptr<vys__array> CloneAuxDataRows() const;
};
