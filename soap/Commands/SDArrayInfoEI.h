#pragma once
// Result record SDArrayInfoEI: a document transfer record.

#include "soap/Commands/SoapData.h"

class SDInfoEI;

/**
    Fields by index (R read from the server, S set by the client; other indexes are not used and are
    sent empty): 0 list of `SDInfoEI` (R).
*/
class SDArrayInfoEI : public SoapData
{
 public:
  static constexpr int kFieldCount = 1;

  /// A new row of kFieldCount null fields in `context`, or on the heap (owned) without one.
  explicit SDArrayInfoEI(struct soap* context = nullptr) : SoapData(kFieldCount, context) {}
  /// Wraps a row of an answer or of a nested list, without owning it.
  explicit SDArrayInfoEI(vys__array* row) : SoapData(row) {}

  /// Element i of the list at 0: `out` shares a row of a context, owns a copy of a heap row.
  /// False, `out` unchanged, when the list is missing, i is past its end or not a row.
  bool GetInfoEI(int i, SDInfoEI& out) const;
  int GetInfoEICount() const;
};
