#pragma once
// Result record SDQueryDefLine: a query, filter, property or preference record.

#include "soap/Commands/SoapData.h"

/**
    Fields by index (R read from the server, S set by the client; other indexes are not used and are
    sent empty): 0, 1 int (R); 2 text (R); 3 to 6 int (R); 7 to 9 text (R).
*/
class SDQueryDefLine : public SoapData
{
 public:
  static constexpr int kFieldCount = 10;

  /// A new row of kFieldCount null fields in `context`, or on the heap (owned) without one.
  explicit SDQueryDefLine(struct soap* context = nullptr) : SoapData(kFieldCount, context) {}
  /// Wraps a row of an answer or of a nested list, without owning it.
  explicit SDQueryDefLine(vys__array* row) : SoapData(row) {}
};
