#pragma once
// Result record SDPagePreviewInfo: a document transfer record.

#include "soap/Commands/SoapData.h"

/**
    Fields by index (R read from the server, S set by the client; other indexes are not used and are
    sent empty): 0 page id (S); 1 document id (S); 3 page width and 4 page height as reported by the
    page export, times 100 (S); 5 kind of the uploaded file: 1, 2 or 3 (S); 6 int from the check-in
    order's per-page map (S); 7 file name (S).
*/
class SDPagePreviewInfo : public SoapData
{
 public:
  static constexpr int kFieldCount = 8;

  /// A new row of kFieldCount null fields in `context`, or on the heap (owned) without one.
  explicit SDPagePreviewInfo(struct soap* context = nullptr) : SoapData(kFieldCount, context) {}
};
