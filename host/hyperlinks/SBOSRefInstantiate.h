#pragma once
// Turning a stored range reference into a text range.

#include "host/base/UIDRef.h"

namespace hs {

class IPMUnknown;

class SBOSRefInstantiate {
public:
  // The text range (0xCA10, with a reference for the caller) of a text source's range reference
  // and kind (IHyperlinkSourceRangeData); null when the reference is not a text source's.
  static IPMUnknown* Instantiate(const UIDRef& ref, int32 kind);
};

}  // namespace hs
