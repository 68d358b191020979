#pragma once
// Result record SDInfoEI: a document transfer record.

#include "soap/Commands/SoapData.h"

class SDInfoEILayout;

/**
    Fields by index (R read from the server, S set by the client; other indexes are not used and are
    sent empty): 0 editorial-item id (R, S); 1 checked-out state (R); 2 layout checked out (R, S); 3
    content checked out (R, S); 4 page id (R, S); 5 document id (R, S); 9 text kept with the item in
    the document (R); 11 editorial-item type (R); 12 bool (S: true for an item sent with a page
    check-in that has no layout and whose type is 2 or more); 20 extra editorial-item id (R); 21
    list of `SDInfoEILayout` (S).
*/
class SDInfoEI : public SoapData
{
 public:
  static constexpr int kFieldCount = 22;

  /// A new row of kFieldCount null fields in `context`, or on the heap (owned) without one.
  explicit SDInfoEI(struct soap* context = nullptr) : SoapData(kFieldCount, context) {}
  /// Wraps a row of an answer or of a nested list, without owning it.
  explicit SDInfoEI(vys__array* row) : SoapData(row) {}

  /// Appends a copy of the completed row of `layout` to the layout list at 21 (created when missing).
  void AddLayout(SDInfoEILayout& layout);
};
