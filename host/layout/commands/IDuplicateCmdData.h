#pragma once
// Where a duplicate command puts its copies.

#include "host/base/PMPoint.h"
#include "host/base/UIDRef.h"
#include "host/layout/LayoutIDs.h"
#include "host/objects/IPMUnknown.h"

namespace hs {

// On the duplicate command: the offset of the copies and the spread layer they go to (null: each
// copy beside its source).
class IDuplicateCmdData : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IDUPLICATECMDDATA;

  virtual void Set(const PMPoint& offset, const UIDRef& targetSpreadLayer, bool16 flag) = 0;
  virtual PMPoint GetOffset() const = 0;
  virtual UIDRef GetTargetSpreadLayer() const = 0;
  virtual bool16 GetFlag() const = 0;
};

}  // namespace hs
