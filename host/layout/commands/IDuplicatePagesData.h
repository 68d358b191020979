#pragma once
// The document that duplicated pages go to.

#include "host/base/UIDRef.h"
#include "host/layout/LayoutIDs.h"
#include "host/objects/IPMUnknown.h"

namespace hs {

// On the duplicate-pages command (0x1005): slot 3 sets the target document and an option the
// host takes as given (0).
class IDuplicatePagesData : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IDUPLICATEPAGESDATA;

  virtual void Set(const UIDRef& targetDocument, int32 option) = 0;
  virtual UIDRef GetTargetDocument() const = 0;
};

}  // namespace hs
