#pragma once
// Result record SDDirectQueryParameter: a query, filter, property or preference record.

#include "soap/Commands/SoapData.h"

/**
    Fields by index (R read from the server, S set by the client; other indexes are not used and are
    sent empty): 0 int (R); 1 text (R); 2 to 4 int (R).
*/
class SDDirectQueryParameter : public SoapData
{
 public:
  static constexpr int kFieldCount = 5;

  /// A new row of kFieldCount null fields in `context`, or on the heap (owned) without one.
  explicit SDDirectQueryParameter(struct soap* context = nullptr)
    : SoapData(kFieldCount, context) {}
  /// Wraps a row of an answer or of a nested list, without owning it.
  explicit SDDirectQueryParameter(vys__array* row) : SoapData(row) {}
};
