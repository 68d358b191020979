#pragma once
// Result record SDPagesToCheckout: a document transfer record.

#include "soap/Commands/SoapData.h"

/**
    Fields by index (R read from the server, S set by the client; other indexes are not used and are
    sent empty): 0 page id (R).
*/
class SDPagesToCheckout : public SoapData
{
 public:
  static constexpr int kFieldCount = 8;

  /// A new row of kFieldCount null fields in `context`, or on the heap (owned) without one.
  explicit SDPagesToCheckout(struct soap* context = nullptr) : SoapData(kFieldCount, context) {}
  /// Wraps a row of an answer or of a nested list, without owning it.
  explicit SDPagesToCheckout(vys__array* row) : SoapData(row) {}
};
