#pragma once
// Result record SDQuery: a query, filter, property or preference record.

#include "soap/Commands/SoapData.h"

/**
    Fields by index (R read from the server, S set by the client; other indexes are not used and are
    sent empty): 0 query id (R); 1 name (R); 2 to 4 int (R); 7, 8 bool (R).
*/
class SDQuery : public SoapData
{
 public:
  static constexpr int kFieldCount = 10;

  /// A new row of kFieldCount null fields in `context`, or on the heap (owned) without one.
  explicit SDQuery(struct soap* context = nullptr) : SoapData(kFieldCount, context) {}
  /// Wraps a row of an answer or of a nested list, without owning it.
  explicit SDQuery(vys__array* row) : SoapData(row) {}
};
