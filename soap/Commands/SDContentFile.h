#pragma once
// Result record SDContentFile: a document transfer record.

#include "soap/Commands/SoapData.h"

/**
    Fields by index (R read from the server, S set by the client; other indexes are not used and are
    sent empty): 0 editorial-item id (S); 1 kind of the content file (S); 2 file name of the
    uploaded content file (S); 3 bool, set to true for a content file of kind 2 and not set (sent as
    an empty slot) for kind 1 (S).
*/
class SDContentFile : public SoapData
{
 public:
  static constexpr int kFieldCount = 4;

  /// A new row of kFieldCount null fields in `context`, or on the heap (owned) without one.
  explicit SDContentFile(struct soap* context = nullptr) : SoapData(kFieldCount, context) {}
};
