#pragma once
// Server object of kind 7: a document.

#include "soap/Commands/SOBase.h"

/**
    The row of a document (kind 7 at 0, id at 1). Fields read by index: 5 name; 6 version; 7 bool; 8
    auxiliary-data rows; 9 file name (used for the local preview path).
*/
class SODocument : public SOBase
{
 public:
  static constexpr int kKind = 7;

  /// Wraps a row without owning it.
  explicit SODocument(vys__array* row) : SOBase(row) {}

  /// A heap copy of the auxiliary-data rows at 8 (read each through SOAuxData); null without them.
  std::unique_ptr<vys__array> CloneAuxDataRows() const;
};
