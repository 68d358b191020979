#pragma once
// Result record SDCEPageStage: a configuration list record.

#include "soap/Commands/SoapData.h"

/**
    Fields by index (R read from the server, S set by the client; other indexes are not used and are
    sent empty): 0 page-stage id (R); 1 name (R); 2 colour, 0xRRGGBB (R); 3 order (R).
*/
class SDCEPageStage : public SoapData
{
 public:
  static constexpr int kFieldCount = 4;

  /// A new row of kFieldCount null fields in `context`, or on the heap (owned) without one.
  explicit SDCEPageStage(struct soap* context = nullptr) : SoapData(kFieldCount, context) {}
  /// Wraps a row of an answer or of a nested list, without owning it.
  explicit SDCEPageStage(vys__array* row) : SoapData(row) {}
};
