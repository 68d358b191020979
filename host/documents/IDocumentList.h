#pragma once
// The application's list of open documents.

#include "host/base/UIDRef.h"
#include "host/documents/DocumentConstants.h"
#include "host/objects/IPMUnknown.h"

namespace hs {

// On the application boss. Documents in the order they were opened or created.
class IDocumentList : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IDOCUMENTLIST;

  virtual int32 GetDocCount() const = 0;
  // The document (the root of its database); the null reference outside 0..count-1.
  virtual UIDRef GetNthDocRef(int32 index) const = 0;
  // The front document: the last one opened or created with a view, or made front by the document
  // command (0xE0A), or set by a test (HostSettings::frontDocument). Null when there is none.
  virtual UIDRef GetFrontDocRef() const = 0;
};

}  // namespace hs
