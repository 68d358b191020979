#pragma once
// Result record SDInfoSyncDocPages: a document transfer record.

#include "soap/Commands/SoapData.h"

class SDPresetInfo;

/**
    Fields by index (R read from the server, S set by the client; other indexes are not used and are
    sent empty): 0 page number in the document (R, S); 1 page id (R, S); 2 order (R); 3 int, 1 when
    the page's editorial item must be checked in with it (R); 4 editorial-item id (R); 6 preset id
    of the page (R); 7 text (R); 8 int (R); 9 text (R); 10 bool (R); 11 page number label as shown
    by the host (S); 12 folio: the label read as an integer (S); 13 int from the check-in order's
    per-page map (S); 14 list of `SDPresetInfo` (R); 15 bool, always true (S); 18 page side code
    (S); 20 id of the page's own editorial item (R).
*/
class SDInfoSyncDocPages : public SoapData
{
 public:
  static constexpr int kFieldCount = 21;

  /// A new row of kFieldCount null fields in `context`, or on the heap (owned) without one.
  explicit SDInfoSyncDocPages(struct soap* context = nullptr) : SoapData(kFieldCount, context) {}
  /// Wraps a row of an answer or of a nested list, without owning it.
  explicit SDInfoSyncDocPages(vys__array* row) : SoapData(row) {}

  /// Element i of the preset list at 14: `out` shares a row of a context, owns a copy of a heap row.
  /// False, `out` unchanged, when the list is missing, i is past its end or not a row.
  bool GetPreset(int i, SDPresetInfo& out) const;
  int GetPresetCount() const;
  /// Stores at 18 the page-side code of the host's page position: 3 for 2, 2 for 3, 1 otherwise.
  void SetPageSide(int position);
};
