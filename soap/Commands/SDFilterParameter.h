#pragma once
// Result record SDFilterParameter: a query, filter, property or preference record.

#include "soap/Commands/SoapData.h"

/**
    Fields by index (R read from the server, S set by the client; other indexes are not used and are
    sent empty): 0, 1 int (S); 2 bool (S); 3 int (S); 4, 5 text (S); 6 narrow text: the server
    column expression of the condition (S).
*/
class SDFilterParameter : public SoapData
{
 public:
  static constexpr int kFieldCount = 7;

  /// A new row of kFieldCount null fields in `context`, or on the heap (owned) without one.
  explicit SDFilterParameter(struct soap* context = nullptr) : SoapData(kFieldCount, context) {}
};
