#pragma once
// Result record SDEIType: a configuration list record.

#include "soap/Commands/SoapData.h"

/**
    Fields by index (R read from the server, S set by the client; other indexes are not used and are
    sent empty): 0 id (R); 1 name (R); 2 int (R); 3, 4 bool (R).
*/
class SDEIType : public SoapData
{
 public:
  static constexpr int kFieldCount = 5;

  /// A new row of kFieldCount null fields in `context`, or on the heap (owned) without one.
  explicit SDEIType(struct soap* context = nullptr) : SoapData(kFieldCount, context) {}
  /// Wraps a row of an answer or of a nested list, without owning it.
  explicit SDEIType(vys__array* row) : SoapData(row) {}
};
