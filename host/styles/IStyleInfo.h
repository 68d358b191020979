#pragma once
// What a style object says about itself.

#include "host/base/PMString.h"
#include "host/objects/IPMUnknown.h"
#include "host/styles/StyleIDs.h"

namespace hs {

// On a style object (interface 0x218).
class IStyleInfo : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ISTYLEINFO;

  virtual PMString GetName() const = 0;
};

}  // namespace hs
