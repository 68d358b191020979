#pragma once
// Result record SDDefAuxData: a configuration list record.

#include "soap/Commands/SoapData.h"

/**
    Fields by index (R read from the server, S set by the client; other indexes are not used and are
    sent empty): 0 definition id (R); 1 value type code (R); 2 name (R); 3 int handed to the
    property built for it (R); 4 bool (R); 5 initial value, an item of any kind (R); 6 bool: only
    definitions with it set become auxiliary-data properties (R); 7 bool (R).
*/
class SDDefAuxData : public SoapData
{
 public:
  static constexpr int kFieldCount = 8;

  /// A new row of kFieldCount null fields in `context`, or on the heap (owned) without one.
  explicit SDDefAuxData(struct soap* context = nullptr) : SoapData(kFieldCount, context) {}
  /// Wraps a row of an answer or of a nested list, without owning it.
  explicit SDDefAuxData(vys__array* row) : SoapData(row) {}
};
