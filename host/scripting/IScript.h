#pragma once
// The object a script addresses.

#include "host/base/UIDRef.h"
#include "host/objects/IPMUnknown.h"
#include "host/scripting/ScriptIDs.h"
#include "host/plugins/ScriptObjectKind.h"

namespace hs {

// On a script object: its kind and the host object it stands for (null for the application; the
// story for text, whose range the script object's text target gives).
class IScript : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ISCRIPT;

  virtual ScriptObjectKind GetObjectKind() const = 0;
  virtual UIDRef GetObjectRef() const = 0;
};

}  // namespace hs
