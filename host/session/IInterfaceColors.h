#pragma once
// The colours of the host's user interface.

#include "host/objects/IPMUnknown.h"

namespace hs {

class IInterfaceColors : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IINTERFACECOLORS;

  // The colour of that number as 16-bit components (HostSettings::interfaceColors; black for an
  // unknown number).
  virtual void GetRGBComponents(int32 colorNumber, uint16& red, uint16& green, uint16& blue) const = 0;
};

}  // namespace hs
