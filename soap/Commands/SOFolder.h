#pragma once
// Server object of kind 10: a folder.

#include "soap/Commands/SOBase.h"

/**
    The row of a folder (kind 10 at 0, id at 1). Fields read by index: No fields beyond kind and id
    are read.
*/
class SOFolder : public SOBase
{
 public:
  static constexpr int kKind = 10;

  /// Wraps a row without owning it.
  explicit SOFolder(vys__array* row) : SOBase(row) {}
};
