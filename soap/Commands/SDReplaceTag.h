#pragma once
// Result record SDReplaceTag: a document transfer record.

#include "soap/Commands/SoapData.h"

/**
    Fields by index (R read from the server, S set by the client; other indexes are not used and are
    sent empty): 0 text (R); 1 text (R).
*/
class SDReplaceTag : public SoapData
{
 public:
  static constexpr int kFieldCount = 2;

  /// A new row of kFieldCount null fields in `context`, or on the heap (owned) without one.
  explicit SDReplaceTag(struct soap* context = nullptr) : SoapData(kFieldCount, context) {}
  /// Wraps a row of an answer or of a nested list, without owning it.
  explicit SDReplaceTag(vys__array* row) : SoapData(row) {}
};
