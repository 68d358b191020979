#pragma once
// The host's layout user-interface utilities.

#include "host/base/UIDList.h"
#include "host/documents/DocumentConstants.h"
#include "host/objects/IPMUnknown.h"

namespace hs {

class IDocument;

// A utility interface (0x1D03E; UtilsBoss::QueryUtils) over the layout views.
class ILayoutUIUtils : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ILAYOUTUIUTILS;

  // The front document's interface 0xE02, or null; no reference added.
  virtual IDocument* GetFrontDocument() const = 0;
  // Replaces the list with every page of the front document, in page order (empty without a front
  // document). The other arguments are accepted and ignored.
  virtual void GetPageList(UIDList& pages, int32 range = 1, int32 options = 0, bool16 includeMasters = kTrue) const = 0;
  // The page the front layout view shows: the one a test set, else the first page of the view's
  // current spread (the first spread); kInvalidUID without a front document with a view.
  virtual UID GetFrontLayoutPage() const = 0;
  // Redraws every view of the document (journaled).
  virtual void InvalidateViews(const IDocument* document) = 0;
  // Open and close a scope around a long run of changes (journaled; nothing else).
  virtual void BeginScope() = 0;
  virtual void EndScope() = 0;
};

}  // namespace hs
