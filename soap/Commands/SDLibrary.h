#pragma once
// Result record SDLibrary: a record of assets, libraries and styles.

#include "soap/Commands/SoapData.h"

/**
    Fields by index (R read from the server, S set by the client; other indexes are not used and are
    sent empty): 0 library id (R, S); 1 name (S); 2 attached library file (S; R: its name).
*/
class SDLibrary : public SoapData
{
 public:
  static constexpr int kFieldCount = 3;

  /// A new row of kFieldCount null fields in `context`, or on the heap (owned) without one.
  explicit SDLibrary(struct soap* context = nullptr) : SoapData(kFieldCount, context) {}
  /// Wraps a row of an answer or of a nested list, without owning it.
  explicit SDLibrary(vys__array* row) : SoapData(row) {}

  /// Stores at 2 the library file as an attachment of type "LibraryFile", named `name` (or after the
  /// file when empty); the record takes ownership of `file`.
  void SetLibraryFile(VyFile* file, const std::wstring& name);
};
