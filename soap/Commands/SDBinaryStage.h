#pragma once
// Result record SDBinaryStage: a configuration list record.

#include "soap/Commands/SoapData.h"

/**
    Fields by index (R read from the server, S set by the client; other indexes are not used and are
    sent empty): 0 id (R); 1 name (R); 2 to 4 int (R); 5, 6 bool (R).
*/
class SDBinaryStage : public SoapData
{
 public:
  static constexpr int kFieldCount = 7;

  /// A new row of kFieldCount null fields in `context`, or on the heap (owned) without one.
  explicit SDBinaryStage(struct soap* context = nullptr) : SoapData(kFieldCount, context) {}
  /// Wraps a row of an answer or of a nested list, without owning it.
  explicit SDBinaryStage(vys__array* row) : SoapData(row) {}
};
