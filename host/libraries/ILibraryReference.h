#pragma once
// The library of a library panel entry.

#include "host/base/UIDRef.h"
#include "host/libraries/LibraryIDs.h"
#include "host/objects/IPMUnknown.h"

namespace hs {

// On library panel entries (0x9812).
class ILibraryReference : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ILIBRARYREFERENCE;

  virtual UIDRef GetLibraryRef() const = 0;
  virtual void SetLibraryRef(const UIDRef& library) = 0;
};

}  // namespace hs
