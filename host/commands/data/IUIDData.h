#pragma once
// A UID reference on a host object (command data).

#include "host/base/UIDRef.h"
#include "host/objects/IPMUnknown.h"

namespace hs {

class IUIDData : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IUIDDATA;
  virtual void Set(const UIDRef& ref) = 0;
  virtual const UIDRef& GetRef() const = 0;
  UID GetUID() const { return GetRef().GetUID(); }
  IDataBase* GetDataBase() const { return GetRef().GetDataBase(); }
};

}  // namespace hs
