#pragma once
// Result record SDBinaryRelationInfo: a document transfer record.

#include "soap/Commands/SoapData.h"

/**
    Fields by index (R read from the server, S set by the client; other indexes are not used and are
    sent empty): 0 item or page id (S); 1 binary id (S); 2 relation kind: 1 editorial item, 0 page
    (S).
*/
class SDBinaryRelationInfo : public SoapData
{
 public:
  static constexpr int kFieldCount = 3;

  /// A new row of kFieldCount null fields in `context`, or on the heap (owned) without one.
  explicit SDBinaryRelationInfo(struct soap* context = nullptr) : SoapData(kFieldCount, context) {}
};
