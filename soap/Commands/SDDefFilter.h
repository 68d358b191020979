#pragma once
// Result record SDDefFilter: a query, filter, property or preference record.

#include "soap/Commands/SoapData.h"

/**
    Fields by index (R read from the server, S set by the client; other indexes are not used and are
    sent empty): 0 int (R); 2 int (R, S); 3 narrow text: the property key of the line (R, S); 4, 5
    text (R, S).
*/
class SDDefFilter : public SoapData
{
 public:
  static constexpr int kFieldCount = 6;

  /// A new row of kFieldCount null fields in `context`, or on the heap (owned) without one.
  explicit SDDefFilter(struct soap* context = nullptr) : SoapData(kFieldCount, context) {}
  /// Wraps a row of an answer or of a nested list, without owning it.
  explicit SDDefFilter(vys__array* row) : SoapData(row) {}
};
