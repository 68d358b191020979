#pragma once
// The spreads (or master spreads) of a document.

#include "host/base/PMPoint.h"
#include "host/layout/LayoutIDs.h"
#include "host/objects/IPMUnknown.h"

namespace hs {

// On the document: the spreads in order under 0x501, the master spreads under 0x1401. Built on
// the document's page structure.
class ISpreadList : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ISPREADLIST;

  virtual int32 GetSpreadCount() const = 0;
  // kInvalidUID outside 0..count-1.
  virtual UID GetNthSpreadUID(int32 index) const = 0;
  // -1 when the spread is not in the list.
  virtual int32 GetSpreadIndex(UID spread) const = 0;
  // The spread whose pasteboard band (its bounds, extended by half the gap above and below)
  // holds the point in pasteboard coordinates; kInvalidUID when none does.
  virtual UID GetSpreadAt(const PMPoint& pasteboardPoint) const = 0;
};

}  // namespace hs
