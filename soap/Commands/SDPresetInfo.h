#pragma once
// Result record SDPresetInfo: a document transfer record.

#include "soap/Commands/SoapData.h"

/**
    Fields by index (R read from the server, S set by the client; other indexes are not used and are
    sent empty): 0 preset id (R); 1 name (R); 2 int (R); 3 byte buffer: the preset's content (R).
*/
class SDPresetInfo : public SoapData
{
 public:
  static constexpr int kFieldCount = 5;

  /// A new row of kFieldCount null fields in `context`, or on the heap (owned) without one.
  explicit SDPresetInfo(struct soap* context = nullptr) : SoapData(kFieldCount, context) {}
  /// Wraps a row of an answer or of a nested list, without owning it.
  explicit SDPresetInfo(vys__array* row) : SoapData(row) {}
};
