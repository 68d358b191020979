#pragma once
// An integer value on a host object (command data).

#include "host/objects/IPMUnknown.h"

namespace hs {

// The host's generic value; commands carry it under several IIDs (0x530, 0x543, 0xE20, ...).
class IIntData : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IINTDATA;
  virtual void Set(int32 value) = 0;
  virtual int32 Get() const = 0;
};

}  // namespace hs
