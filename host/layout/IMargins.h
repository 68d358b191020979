#pragma once
// The margins of a page.

#include "host/layout/LayoutIDs.h"
#include "host/objects/IPMUnknown.h"

namespace hs {

// On pages (0x513), persistent, in points; a new page has 36-point margins.
class IMargins : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IMARGINS;

  virtual void GetMargins(PMReal* left, PMReal* top, PMReal* right, PMReal* bottom) const = 0;
  virtual void SetMargins(PMReal left, PMReal top, PMReal right, PMReal bottom) = 0;
};

}  // namespace hs
