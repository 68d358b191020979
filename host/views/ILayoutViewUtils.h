#pragma once
// The layout views of the open documents.

#include "host/objects/IPMUnknown.h"
#include "host/views/ViewIDs.h"

namespace hs {

class ILayoutControlData;
class IPMUnknown;

// On the utilities boss.
class ILayoutViewUtils : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ILAYOUTVIEWUTILS;

  // The view of the front document; null when no document is open or it has no view. The caller
  // releases it.
  virtual ILayoutControlData* QueryFrontView() const = 0;
  // The index-th view of the document (0 for its only view); null when there is none.
  virtual ILayoutControlData* QueryView(const UIDRef& document, int32 index) const = 0;
  // Invalidates the pasteboard rectangle in the front view; nothing without one.
  virtual void InvalidateFrontView(const PMRect& pasteboardRect) const = 0;
};

}  // namespace hs
