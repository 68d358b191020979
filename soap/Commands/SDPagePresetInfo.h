#pragma once
// Record SDPagePresetInfo: pages of one document to make PDFs of, with a preset.

#include "soap/Commands/SoapData.h"

/**
    One row of the engine's PDF command: 0 the document's server id; 1 int list of page ids; 2 a
    preset id, 0 for none. Read by the engine.
*/
class SDPagePresetInfo : public SoapData
{
 public:
  static constexpr int kFieldCount = 3;

  /// A new row of kFieldCount null fields in `context`, or on the heap (owned) without one.
  explicit SDPagePresetInfo(struct soap* context = nullptr) : SoapData(kFieldCount, context) {}
  /// Wraps a row of a request, without owning it.
  explicit SDPagePresetInfo(vys__array* row) : SoapData(row) {}

  int GetDocumentId() const { return GetInt(0); }
  /// Number of page ids; 0 when the list is missing.
  int GetPageIdCount() const { return GetListCount(1); }
  /// Page id n; 0 when n is out of range or the list is missing.
  int GetPageId(int n) const;
  int GetPresetId() const { return GetInt(2); }
};
