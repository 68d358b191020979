#pragma once
// Result record SDPageStageInfo: a configuration list record.

#include "soap/Commands/SoapData.h"

/**
    Fields by index (R read from the server, S set by the client; other indexes are not used and are
    sent empty): 0 int (R); 1 int (R).
*/
class SDPageStageInfo : public SoapData
{
 public:
  static constexpr int kFieldCount = 2;

  /// A new row of kFieldCount null fields in `context`, or on the heap (owned) without one.
  explicit SDPageStageInfo(struct soap* context = nullptr) : SoapData(kFieldCount, context) {}
  /// Wraps a row of an answer or of a nested list, without owning it.
  explicit SDPageStageInfo(vys__array* row) : SoapData(row) {}
};
