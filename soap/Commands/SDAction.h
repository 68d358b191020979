#pragma once
// Result record SDAction: a configuration list record.

#include "soap/Commands/SoapData.h"

class SDCEPageStageRel;

/**
    Fields by index (R read from the server, S set by the client; other indexes are not used and are
    sent empty): 0 id (R); 1 name (R); 2 text (R); 3 int (R); 4 list of `SDCEPageStageRel` (R).
*/
class SDAction : public SoapData
{
 public:
  static constexpr int kFieldCount = 5;

  /// A new row of kFieldCount null fields in `context`, or on the heap (owned) without one.
  explicit SDAction(struct soap* context = nullptr) : SoapData(kFieldCount, context) {}
  /// Wraps a row of an answer or of a nested list, without owning it.
  explicit SDAction(vys__array* row) : SoapData(row) {}

  /// Element i of the list at 4: `out` shares a row of a context, owns a copy of a heap row.
  /// False, `out` unchanged, when the list is missing, i is past its end or not a row.
  bool GetPageStageRel(int i, SDCEPageStageRel& out) const;
  int GetPageStageRelCount() const;
};
