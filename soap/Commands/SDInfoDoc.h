#pragma once
// Result record SDInfoDoc: a document transfer record.

#include "soap/Commands/SoapData.h"

class SDInfoPages;
class SDInfoEI;

/**
    Fields by index (R read from the server, S set by the client; other indexes are not used and are
    sent empty): 0 document id (R, S); 1 server version of the document (R); 2 document name (R, S);
    3 document type (R) / the client sends 1 at check-in (S); 4 local file name, used in place of
    the name when not empty (R); 5 attached document file (R: its name); 7 list of `SDInfoPages`
    (R); 8 list of `SDInfoEI` (R); 9 int compared with the version when a document is checked out
    (R); 10 text that the local file names of kept versions are built with (R); 12 configuration
    unit id (R); 13 second privilege scope id (R); 14 publication-instance id (R); 19 id of the
    document's styles document (R); 19 and 20 two values of the document's system data that the
    check-in sends (S); 21 bool: the stories flag set on the document at check-out (R); 23 the
    server value kept with the document and sent back at synchronisation and check-in (R); 24 name
    of the document's styles document (R); 25 whether images are tied to the editorial item of their
    frame (R); 26 preview resolution in dpi (R); 27 preview scale in thousandths (R); 28 fixed
    preview width in pixels (R).
*/
class SDInfoDoc : public SoapData
{
 public:
  static constexpr int kFieldCount = 29;

  /// A new row of kFieldCount null fields in `context`, or on the heap (owned) without one.
  explicit SDInfoDoc(struct soap* context = nullptr) : SoapData(kFieldCount, context) {}
  /// Wraps a row of an answer or of a nested list, without owning it.
  explicit SDInfoDoc(vys__array* row) : SoapData(row) {}

  /// Element i of the list at 7: `out` shares a row of a context, owns a copy of a heap row.
  /// False, `out` unchanged, when the list is missing, i is past its end or not a row.
  bool GetInfoPage(int i, SDInfoPages& out) const;
  int GetInfoPageCount() const;
  /// Element i of the list at 8: `out` shares a row of a context, owns a copy of a heap row.
  /// False, `out` unchanged, when the list is missing, i is past its end or not a row.
  bool GetInfoEI(int i, SDInfoEI& out) const;
  int GetInfoEICount() const;
  /// The local file name at 4; empty when it is not one plain name component (IsPlainFileName),
  /// since it names a file in a local folder. Hides the unchecked field reader; the attached file's
  /// name at 5 (GetFileNameField5) is checked the same way.
  std::wstring GetStringField4() const;
  /// Stores the document name at 2 and renames the attached document file at 5, when there is one.
  void SetStringField2(const std::wstring& name);
};
