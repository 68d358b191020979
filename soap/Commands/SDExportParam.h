#pragma once
// Result record SDExportParam: a configuration list record.

#include "soap/Commands/SoapData.h"

/**
    Fields by index (R read from the server, S set by the client; other indexes are not used and are
    sent empty): 0 text (R); 2 text (R).
*/
class SDExportParam : public SoapData
{
 public:
  static constexpr int kFieldCount = 3;

  /// A new row of kFieldCount null fields in `context`, or on the heap (owned) without one.
  explicit SDExportParam(struct soap* context = nullptr) : SoapData(kFieldCount, context) {}
  /// Wraps a row of an answer or of a nested list, without owning it.
  explicit SDExportParam(vys__array* row) : SoapData(row) {}
};
