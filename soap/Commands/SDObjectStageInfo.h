#pragma once
// Result record SDObjectStageInfo: a document transfer record.

#include "soap/Commands/SoapData.h"

/**
    Fields by index (R read from the server, S set by the client; other indexes are not used and are
    sent empty): 0 object id (R, S); 1 item kind: 5 page, 6 editorial item (R, S); 2 stage id (R,
    S); 3 bool (R); 4 bool (R); 5 text (R).
*/
class SDObjectStageInfo : public SoapData
{
 public:
  static constexpr int kFieldCount = 6;

  /// A new row of kFieldCount null fields in `context`, or on the heap (owned) without one.
  explicit SDObjectStageInfo(struct soap* context = nullptr) : SoapData(kFieldCount, context) {}
  /// Wraps a row of an answer or of a nested list, without owning it.
  explicit SDObjectStageInfo(vys__array* row) : SoapData(row) {}
};
