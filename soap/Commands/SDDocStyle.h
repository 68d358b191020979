#pragma once
// Result record SDDocStyle: a record of assets, libraries and styles.

#include "soap/Commands/SoapData.h"

/**
    Fields by index (R read from the server, S set by the client; other indexes are not used and are
    sent empty): 0 document-style id (S); 2 attached styles file (S; R: its name).
*/
class SDDocStyle : public SoapData
{
 public:
  static constexpr int kFieldCount = 6;

  /// A new row of kFieldCount null fields in `context`, or on the heap (owned) without one.
  explicit SDDocStyle(struct soap* context = nullptr) : SoapData(kFieldCount, context) {}
  /// Wraps a row of an answer or of a nested list, without owning it.
  explicit SDDocStyle(vys__array* row) : SoapData(row) {}

  /// Stores at 2 the styles file as an attachment of type "DocumentStyles", named `name` (or after
  /// the file when empty); the record takes ownership of `file`.
  void SetStylesFile(VyFile* file, const std::wstring& name);
};
