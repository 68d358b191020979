#pragma once
// Result record SDEiStage: a configuration list record.

#include "soap/Commands/SoapData.h"

/**
    Fields by index (R read from the server, S set by the client; other indexes are not used and are
    sent empty): 0 id (R); 1 name (R); 2, 3 int (R).
*/
class SDEiStage : public SoapData
{
 public:
  static constexpr int kFieldCount = 4;

  /// A new row of kFieldCount null fields in `context`, or on the heap (owned) without one.
  explicit SDEiStage(struct soap* context = nullptr) : SoapData(kFieldCount, context) {}
  /// Wraps a row of an answer or of a nested list, without owning it.
  explicit SDEiStage(vys__array* row) : SoapData(row) {}
};
