#pragma once
// A UID list on a host object (command data).

#include "host/base/UIDList.h"
#include "host/objects/IPMUnknown.h"

namespace hs {

class IUIDListData : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IUIDLISTDATA;
  virtual void Set(const UIDList& list) = 0;
  virtual const UIDList* GetRef() const = 0;
};

}  // namespace hs
