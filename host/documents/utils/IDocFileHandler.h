#pragma once
// Closing a document through its file handler.

#include "host/base/UIDRef.h"
#include "host/documents/DocumentConstants.h"
#include "host/objects/IPMUnknown.h"

namespace hs {

// Made by IDocumentUtils::QueryDocFileHandler for one document.
class IDocFileHandler : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IDOCFILEHANDLER;

  // True while the document is open.
  virtual bool16 CanClose(const UIDRef& document) const = 0;
  // Closes the document (unsaved changes are discarded, no dialog). The user-interface flags, the
  // cancel permission and the close mode are accepted and ignored.
  virtual void Close(const UIDRef& document, int32 uiFlags = 0, bool16 allowCancel = kFalse, int32 closeMode = 1) = 0;
};

}  // namespace hs
