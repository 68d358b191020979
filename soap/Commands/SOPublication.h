#pragma once
// Server object of kind 1: a publication.

#include "soap/Commands/SOBase.h"

/**
    The row of a publication (kind 1 at 0, id at 1). Fields read by index: 3 int; 4 name; 5 int; 6
    document-styles name (Publication.DocStylesName); 7 short name (Publication.ShortName).
*/
class SOPublication : public SOBase
{
 public:
  static constexpr int kKind = 1;

  /// Wraps a row without owning it.
  explicit SOPublication(vys__array* row) : SOBase(row) {}
};
