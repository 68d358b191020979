#pragma once
// A string value on a host object (command data).

#include "host/base/PMString.h"
#include "host/objects/IPMUnknown.h"

namespace hs {

class IStringData : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ISTRINGDATA;
  virtual void Set(const PMString& value) = 0;
  virtual const PMString& Get() const = 0;
};

}  // namespace hs
