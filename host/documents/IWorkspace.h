#pragma once
// The workspace of a document.

#include "host/base/UIDRef.h"
#include "host/documents/DocumentConstants.h"
#include "host/objects/IPMUnknown.h"

namespace hs {

// The document workspace (0x2201): a UID object beside the document that carries the document's
// resources (styles, swatches and the like come with later tiers) and a subject (0x119).
class IWorkspace : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IWORKSPACE;

  // The document the workspace belongs to.
  virtual UIDRef GetDocumentRef() const = 0;
};

}  // namespace hs
