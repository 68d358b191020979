#pragma once
// The source and the copy of each item a duplicate made.

#include "host/base/UIDRef.h"
#include "host/layout/LayoutIDs.h"
#include "host/objects/IPMUnknown.h"

namespace hs {

// On the duplicate command (0x1404): one entry per duplicated item, in source order; the targets
// are filled while the command runs (null before).
class ICopyDataList : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ICOPYDATALIST;

  virtual int32 GetCount() const = 0;
  virtual UIDRef GetSource(int32 index) const = 0;
  virtual UIDRef GetTarget(int32 index) const = 0;
  virtual void Append(const UIDRef& source, const UIDRef& target) = 0;
  virtual void SetTarget(int32 index, const UIDRef& target) = 0;
};

}  // namespace hs
