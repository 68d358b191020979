#pragma once
// Result record SDInfoEILayout: a document transfer record.

#include "soap/Commands/SoapData.h"

/**
    Fields by index (R read from the server, S set by the client; other indexes are not used and are
    sent empty): 1 editorial-item id (S); 2 to 7 the six values of one layout entry of the item, in
    the order in which the document layer stores them: the page, the joint bounding box of the
    item's frames on it and their highest stacking position (S).
*/
class SDInfoEILayout : public SoapData
{
 public:
  static constexpr int kFieldCount = 8;

  /// A new row of kFieldCount null fields in `context`, or on the heap (owned) without one.
  explicit SDInfoEILayout(struct soap* context = nullptr) : SoapData(kFieldCount, context) {}
};
