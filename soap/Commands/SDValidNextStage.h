#pragma once
// Result record SDValidNextStage: a configuration list record.

#include "soap/Commands/SoapData.h"

/**
    Fields by index (R read from the server, S set by the client; other indexes are not used and are
    sent empty): 1 stage id that a move starts from (R); 2 stage id that it may go to (R).
*/
class SDValidNextStage : public SoapData
{
 public:
  static constexpr int kFieldCount = 3;

  /// A new row of kFieldCount null fields in `context`, or on the heap (owned) without one.
  explicit SDValidNextStage(struct soap* context = nullptr) : SoapData(kFieldCount, context) {}
  /// Wraps a row of an answer or of a nested list, without owning it.
  explicit SDValidNextStage(vys__array* row) : SoapData(row) {}
};
