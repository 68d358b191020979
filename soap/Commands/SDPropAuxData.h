#pragma once
// Result record SDPropAuxData: a query, filter, property or preference record.

#include "soap/Commands/SoapData.h"

/**
    Fields by index (R read from the server, S set by the client; other indexes are not used and are
    sent empty): 0 auxiliary-data definition id (S); 1 the value, an item of any kind (S, stored as
    a copy).
*/
class SDPropAuxData : public SoapData
{
 public:
  static constexpr int kFieldCount = 2;

  /// A new row of kFieldCount null fields in `context`, or on the heap (owned) without one.
  explicit SDPropAuxData(struct soap* context = nullptr) : SoapData(kFieldCount, context) {}
};
