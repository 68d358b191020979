#pragma once
// Server object of kind 18: a sketch.

#include "soap/Commands/SOBase.h"

class SDSketchPageGeometry;

/**
    The row of a sketch (kind 18 at 0, id at 1). Fields read by index: 3 name; 6 list of
    SDSketchPageGeometry.
*/
class SOSketches : public SOBase
{
 public:
  static constexpr int kKind = 18;

  /// Wraps a row without owning it.
  explicit SOSketches(vys__array* row) : SOBase(row) {}

  /// Element i of the list at 6: `out` shares a row of a context, owns a copy of a heap row.
  /// False, `out` unchanged, when the list is missing, i is past its end or not a row.
  bool GetPageGeometry(int i, SDSketchPageGeometry& out) const;
  int GetPageGeometryCount() const;
};
