#pragma once
// Server object of kind 9: an advert.

#include "soap/Commands/SOBase.h"

class SDPubField;

/**
    The row of an advert (kind 9 at 0, id at 1). Fields read by index: 3 int; 4 code (Ad.Code); 5
    horizontal unit (Ad.HUnit); 6 width (Ad.Width); 7 vertical unit (Ad.VUnit); 8 height
    (Ad.Height); 9 file (Ad.File); 10 list of SDPubField; 11 folio (Ad.Folio); 12 colour (Ad.Color);
    13 odd or even page (Ad.OddEven); 14 observations (Ad.Observations); 15, 16 int. The advert's
    name is not read.
*/
class SOPublicity : public SOBase
{
 public:
  static constexpr int kKind = 9;

  /// Wraps a row without owning it.
  explicit SOPublicity(vys__array* row) : SOBase(row) {}

  /// Element i of the list at 10: `out` shares a row of a context, owns a copy of a heap row.
  /// False, `out` unchanged, when the list is missing, i is past its end or not a row.
  bool GetPubField(int i, SDPubField& out) const;
  int GetPubFieldCount() const;
};
