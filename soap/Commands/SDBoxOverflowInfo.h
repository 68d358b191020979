#pragma once
// Record SDBoxOverflowInfo: a text run that does not fit its frame.

#include "soap/Commands/SoapData.h"

/**
    One row of the overflow report the engine returns: 0 EI id; 1 the content node (tag) of the text
    run that overflows its frame; 2 the number of characters that do not fit. Setters replace a value
    of the same kind or create it in the row's context.
*/
class SDBoxOverflowInfo : public SoapData
{
 public:
  static constexpr int kFieldCount = 3;

  /// A new row of kFieldCount null fields in `context`, or on the heap (owned) without one.
  explicit SDBoxOverflowInfo(struct soap* context = nullptr) : SoapData(kFieldCount, context) {}
  /// Wraps a row of an answer, without owning it.
  explicit SDBoxOverflowInfo(vys__array* row) : SoapData(row) {}

  int GetEiId() const { return GetInt(0); }
  int GetNodeId() const { return GetInt(1); }
  int GetOverflowChars() const { return GetInt(2); }
  void SetEiId(int eiId) { SetInt(0, eiId); }
  void SetNodeId(int nodeId) { SetInt(1, nodeId); }
  void SetOverflowChars(int count) { SetInt(2, count); }
};
