#pragma once
// Record SDEngineSyncPage: a page of a document put back to the server, with its transient flags.

#include "soap/Commands/SoapData.h"

/**
    One row per page inside the document record of a document put: 0 page id; 1 the page received
    its template page's frames (transient flag 1); 2 the page's order was set (flag 2); 3 the page's
    adverts were placed (flag 3). A flag never set stays empty and reads false. Setters replace a
    value of the same kind or create it in the row's context.
*/
class SDEngineSyncPage : public SoapData
{
 public:
  static constexpr int kFieldCount = 4;

  /// A new row of kFieldCount null fields in `context`, or on the heap (owned) without one.
  explicit SDEngineSyncPage(struct soap* context = nullptr) : SoapData(kFieldCount, context) {}
  /// Wraps a row of a request, without owning it.
  explicit SDEngineSyncPage(vys__array* row) : SoapData(row) {}

  int GetPageId() const { return GetInt(0); }
  bool GetFlag1() const { return GetBool(1); }
  bool GetFlag2() const { return GetBool(2); }
  bool GetFlag3() const { return GetBool(3); }
  void SetPageId(int pageId) { SetInt(0, pageId); }
  void SetFlag1(bool templateFramesReplaced) { SetBool(1, templateFramesReplaced); }
  void SetFlag2(bool orderSet) { SetBool(2, orderSet); }
  void SetFlag3(bool advertsPlaced) { SetBool(3, advertsPlaced); }
};
