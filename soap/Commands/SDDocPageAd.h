#pragma once
// Result record SDDocPageAd: a document transfer record.

#include "soap/Commands/SoapData.h"

/**
    Fields by index (R read from the server, S set by the client; other indexes are not used and are
    sent empty): 0 advert id (R); 1 to 4 int (R); 5 text (R); 6 int (R).
*/
class SDDocPageAd : public SoapData
{
 public:
  static constexpr int kFieldCount = 7;

  /// A new row of kFieldCount null fields in `context`, or on the heap (owned) without one.
  explicit SDDocPageAd(struct soap* context = nullptr) : SoapData(kFieldCount, context) {}
  /// Wraps a row of an answer or of a nested list, without owning it.
  explicit SDDocPageAd(vys__array* row) : SoapData(row) {}
};
