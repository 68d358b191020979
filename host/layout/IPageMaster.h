#pragma once
// The master spread a page follows.

#include "host/layout/LayoutIDs.h"
#include "host/objects/IPMUnknown.h"

namespace hs {

// On pages, persistent. A page names its master spread (kInvalidUID: none); there are no
// overrides of master items.
class IPageMaster : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IPAGEMASTER;

  virtual UID GetMasterSpreadUID() const = 0;
  virtual void SetMasterSpreadUID(UID master) = 0;
};

}  // namespace hs
