#pragma once
// A style group of a workspace's style hierarchy.

#include "host/base/PMString.h"
#include "host/objects/IPMUnknown.h"
#include "host/styles/StyleIDs.h"

namespace hs {

// On a style group object and on the hierarchy's root (interface 0xCA0E).
class IStyleGroup : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ISTYLEGROUP;

  virtual PMString GetName() const = 0;
};

}  // namespace hs
