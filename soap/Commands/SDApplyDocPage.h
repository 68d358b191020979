#pragma once
// Result record SDApplyDocPage: a document transfer record.

#include "soap/Commands/SoapData.h"

class SDReplaceTag;
class SDDocPageAd;

/**
    Fields by index (R read from the server, S set by the client; other indexes are not used and are
    sent empty): 0 page id (R); 1 int (R); 3 list of `SDReplaceTag` (R); 4 list of `SDDocPageAd`:
    the adverts to place on the page (R); 5 bool (R); 6 bool: place the adverts (R); 7 to 10 int
    (R).
*/
class SDApplyDocPage : public SoapData
{
 public:
  static constexpr int kFieldCount = 11;

  /// A new row of kFieldCount null fields in `context`, or on the heap (owned) without one.
  explicit SDApplyDocPage(struct soap* context = nullptr) : SoapData(kFieldCount, context) {}
  /// Wraps a row of an answer or of a nested list, without owning it.
  explicit SDApplyDocPage(vys__array* row) : SoapData(row) {}

  /// Element i of the list at 3: `out` shares a row of a context, owns a copy of a heap row.
  /// False, `out` unchanged, when the list is missing, i is past its end or not a row.
  bool GetReplaceTag(int i, SDReplaceTag& out) const;
  int GetReplaceTagCount() const;
  /// Element i of the list at 4: `out` shares a row of a context, owns a copy of a heap row.
  /// False, `out` unchanged, when the list is missing, i is past its end or not a row.
  bool GetDocPageAd(int i, SDDocPageAd& out) const;
  int GetDocPageAdCount() const;
};
