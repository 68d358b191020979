#pragma once
// Result record SDCharacterStyleInfo: a record of assets, libraries and styles.

#include "soap/Commands/SoapData.h"

/**
    Fields by index (R read from the server, S set by the client; other indexes are not used and are
    sent empty): 0 text (S); 1 style name (S).
*/
class SDCharacterStyleInfo : public SoapData
{
 public:
  static constexpr int kFieldCount = 2;

  /// A new row of kFieldCount null fields in `context`, or on the heap (owned) without one.
  explicit SDCharacterStyleInfo(struct soap* context = nullptr) : SoapData(kFieldCount, context) {}
};
