#pragma once
// Record SDAdjustEi: an editorial item to bring up to date in a page document.

#include "soap/Commands/SoapData.h"

/**
    One row of the engine's EI placement and document-PDF commands: 0 EI id; 1 the document's server
    id; 2 the document type the EI is updated for. Read by the engine.
*/
class SDAdjustEi : public SoapData
{
 public:
  static constexpr int kFieldCount = 3;

  /// A new row of kFieldCount null fields in `context`, or on the heap (owned) without one.
  explicit SDAdjustEi(struct soap* context = nullptr) : SoapData(kFieldCount, context) {}
  /// Wraps a row of a request or an answer, without owning it.
  explicit SDAdjustEi(vys__array* row) : SoapData(row) {}

  int GetEiId() const { return GetInt(0); }
  int GetDocumentId() const { return GetInt(1); }
  int GetDocumentType() const { return GetInt(2); }
};
