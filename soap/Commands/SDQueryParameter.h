#pragma once
// Result record SDQueryParameter: a query, filter, property or preference record.

#include "soap/Commands/SoapData.h"

/**
    Fields by index (R read from the server, S set by the client; other indexes are not used and are
    sent empty): 1 the parameter's text (S).
*/
class SDQueryParameter : public SoapData
{
 public:
  static constexpr int kFieldCount = 2;

  /// A new row of kFieldCount null fields in `context`, or on the heap (owned) without one.
  explicit SDQueryParameter(struct soap* context = nullptr) : SoapData(kFieldCount, context) {}
};
