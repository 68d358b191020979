#pragma once
// A shared wide string on a host object (command data).

#include "host/base/HostIDs.h"
#include "host/base/WideString.h"
#include "host/objects/IPMUnknown.h"

#include <memory>

namespace hs {

// 0x236: the text a command inserts or replaces with, shared with the caller.
inline constexpr PMIID IID_IWIDESTRINGDATA{0x236};
inline constexpr ImplementationID kWideStringDataImpl{0x7F102B01};

class IWideStringData : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IWIDESTRINGDATA;
  virtual void Set(const std::shared_ptr<WideString>& text) = 0;
  // The text set; null when none was.
  virtual std::shared_ptr<WideString> Get() const = 0;
};

}  // namespace hs
