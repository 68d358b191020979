#pragma once
// Result record SDInfoStage: a document transfer record.

#include "soap/Commands/SoapData.h"

/**
    Fields by index (R read from the server, S set by the client; other indexes are not used and are
    sent empty): 0 int (S); 1 int (S).
*/
class SDInfoStage : public SoapData
{
 public:
  static constexpr int kFieldCount = 2;

  /// A new row of kFieldCount null fields in `context`, or on the heap (owned) without one.
  explicit SDInfoStage(struct soap* context = nullptr) : SoapData(kFieldCount, context) {}
};
