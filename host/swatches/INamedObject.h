#pragma once
// The name of a named object.

#include "host/base/PMString.h"
#include "host/objects/IPMUnknown.h"
#include "host/swatches/SwatchIDs.h"

namespace hs {

// On swatches and on the create-colour command (0x14C), persistent. An object without it is not a
// named object: instantiating it gives null.
class INamedObject : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_INAMEDOBJECT;

  virtual PMString GetName() const = 0;
  virtual void SetName(const PMString& name) = 0;
};

}  // namespace hs
