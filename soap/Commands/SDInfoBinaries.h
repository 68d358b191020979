#pragma once
// Result record SDInfoBinaries: a record of assets, libraries and styles.

#include "soap/Commands/SoapData.h"

/**
    Fields by index (R read from the server, S set by the client; other indexes are not used and are
    sent empty): 0 binary id (R, S); 2 name (S); 3 attached file of type "BinariesFile" (S; R: its
    name); 9, 14 and 15 attached files (S); 10 file-type id (R, S); 11 file-type name (R); 12 file
    name of the file at 14 (S); 13 file name of the file at 15 (S); 16 bool (S); 18 bool (S); 19 int
    (S).
*/
class SDInfoBinaries : public SoapData
{
 public:
  static constexpr int kFieldCount = 20;

  /// A new row of kFieldCount null fields in `context`, or on the heap (owned) without one.
  explicit SDInfoBinaries(struct soap* context = nullptr) : SoapData(kFieldCount, context) {}
  /// Wraps a row of an answer or of a nested list, without owning it.
  explicit SDInfoBinaries(vys__array* row) : SoapData(row) {}

  /// Attached files, each named after its file; the record takes ownership of `file` (as
  /// SetAttachedFileField3 does). The type is "BinariesFile" in every use.
  void SetBinaryFile3(VyFile* file, const std::string& type);
  void SetBinaryFile9(VyFile* file, const std::string& type);
  /// Also stores the file's name at 12.
  void SetBinaryFile14(VyFile* file, const std::string& type);
  /// Also stores the file's name at 13.
  void SetBinaryFile15(VyFile* file, const std::string& type);

  /// Whether field 3 names its file with a name that GetFileNameField3 refuses (not empty and not
  /// one plain name component), so that a refused name is told from an absent one.
  bool IsFileNameField3Refused() const { return IsFileNameRefused(3); }
};
