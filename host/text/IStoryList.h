#pragma once
// The stories of a document.

#include "host/objects/IPMUnknown.h"
#include "host/text/TextIDs.h"

namespace hs {

// On the document (0x238): its stories in UID order. The list is read afresh at every call, so
// it may grow while a caller walks it.
class IStoryList : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ISTORYLIST;

  virtual int32 GetUserAccessibleStoryCount() const = 0;
  // kInvalidUID outside the list.
  virtual UID GetNthUserAccessibleStoryUID(int32 n) const = 0;
};

}  // namespace hs
