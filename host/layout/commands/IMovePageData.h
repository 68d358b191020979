#pragma once
// Where the move-page command moves its page.

#include "host/base/UIDRef.h"
#include "host/layout/LayoutIDs.h"
#include "host/objects/IPMUnknown.h"

namespace hs {

// On the move-page command (0x505): the target spread and three values accepted as the host
// takes them (the callers pass 1, 1, -1). Where on the spread the page goes is the command's
// position code (0x543).
class IMovePageData : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IMOVEPAGEDATA;

  virtual void Set(const UIDRef& spread, int32 value1, int32 value2, int32 value3) = 0;
  virtual UIDRef GetSpread() const = 0;
};

}  // namespace hs
