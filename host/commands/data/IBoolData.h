#pragma once
// A boolean value on a host object (command data).

#include "host/objects/IPMUnknown.h"

namespace hs {

// The host's generic value; commands carry it under several IIDs (0x1003, 0x1002, ...).
class IBoolData : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IBOOLDATA;
  virtual void Set(bool16 value) = 0;
  virtual bool16 Get() const = 0;
};

}  // namespace hs
