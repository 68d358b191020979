#pragma once
// Result record SDObject: a document transfer record.

#include "soap/Commands/SoapData.h"

/**
    Fields by index (R read from the server, S set by the client; other indexes are not used and are
    sent empty): 0 object id (R, S); 1 item kind (S); 3 int, 14 in every new row (S).
*/
class SDObject : public SoapData
{
 public:
  static constexpr int kFieldCount = 4;

  /// A new row of kFieldCount null fields in `context`, or on the heap (owned) without one.
  explicit SDObject(struct soap* context = nullptr);
  /// Wraps a row of an answer or of a nested list, without owning it.
  explicit SDObject(vys__array* row) : SoapData(row) {}
};
