#pragma once
// Result record SDDefAuxDataList: a configuration list record.

#include "soap/Commands/SoapData.h"

/**
    Fields by index (R read from the server, S set by the client; other indexes are not used and are
    sent empty): one entry of an auxiliary-data choice list: 0 value id (R); 1 text (R).
*/
class SDDefAuxDataList : public SoapData
{
 public:
  static constexpr int kFieldCount = 2;

  /// A new row of kFieldCount null fields in `context`, or on the heap (owned) without one.
  explicit SDDefAuxDataList(struct soap* context = nullptr) : SoapData(kFieldCount, context) {}
  /// Wraps a row of an answer or of a nested list, without owning it.
  explicit SDDefAuxDataList(vys__array* row) : SoapData(row) {}
};
