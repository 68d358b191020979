#pragma once
// Result record SDCreateEI: a document transfer record.

#include "soap/Commands/SoapData.h"

/**
    Fields by index (R read from the server, S set by the client; other indexes are not used and are
    sent empty): 0 editorial-item id (R, S); 1, 2 and 4 int (R).
*/
class SDCreateEI : public SoapData
{
 public:
  static constexpr int kFieldCount = 6;

  /// A new row of kFieldCount null fields in `context`, or on the heap (owned) without one.
  explicit SDCreateEI(struct soap* context = nullptr) : SoapData(kFieldCount, context) {}
  /// Wraps a row of an answer or of a nested list, without owning it.
  explicit SDCreateEI(vys__array* row) : SoapData(row) {}
};
