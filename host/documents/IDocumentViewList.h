#pragma once
// The layout views of a document.

#include "host/documents/DocumentConstants.h"
#include "host/objects/IPMUnknown.h"

namespace hs {

// On a document (0x16436). A document opened with a layout view (or created new) has one view;
// one opened without has none.
class IDocumentViewList : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IDOCUMENTVIEWLIST;

  virtual int32 GetViewCount() const = 0;
  // Closes every view and with them the document (its unsaved changes are discarded). The
  // document is gone when this returns; the caller must not use its interfaces any more.
  virtual void CloseAll() = 0;
};

}  // namespace hs
