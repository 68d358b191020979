#pragma once
// The texts of a module's error codes.

#include "host/base/PMString.h"
#include "host/objects/IPMUnknown.h"

namespace hs {

// Sits on a provider of kErrorStringService; the host asks it for the text of an error it shows.
class IErrorStringService : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IERRORSTRINGSERVICE;

  // The text (usually a translatable key) of the code; empty when the module does not know it.
  virtual PMString GetErrorString(ErrorCode code) = 0;
};

}  // namespace hs
