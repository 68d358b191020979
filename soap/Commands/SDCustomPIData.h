#pragma once
// Result record SDCustomPIData: a configuration list record.

#include "soap/Commands/SoapData.h"

/**
    Fields by index (R read from the server, S set by the client; other indexes are not used and are
    sent empty): 0 id (R); 1 to 4 text (R); 5 int (R).
*/
class SDCustomPIData : public SoapData
{
 public:
  static constexpr int kFieldCount = 6;

  /// A new row of kFieldCount null fields in `context`, or on the heap (owned) without one.
  explicit SDCustomPIData(struct soap* context = nullptr) : SoapData(kFieldCount, context) {}
  /// Wraps a row of an answer or of a nested list, without owning it.
  explicit SDCustomPIData(vys__array* row) : SoapData(row) {}
};
