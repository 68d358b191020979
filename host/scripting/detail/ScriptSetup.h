#pragma once
// How the host fills the script objects and requests it hands to providers (host-internal).

#include "host/objects/IPMUnknown.h"
#include "host/scripting/IScriptRequestData.h"
#include "host/scripting/ScriptObjectRef.h"

#include <utility>
#include <vector>

namespace hs {

inline constexpr PMIID IID_ISCRIPTOBJECTSETUP{0x7F201623};
inline constexpr PMIID IID_ISCRIPTREQUESTSETUP{0x7F201624};
inline constexpr ImplementationID kScriptObjectSetupImpl{0x7F101624};
inline constexpr ImplementationID kScriptRequestSetupImpl{0x7F101625};

// On a script object: what it stands for.
class IScriptObjectSetup : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ISCRIPTOBJECTSETUP;
  virtual void Set(const ScriptObjectRef& object) = 0;
  virtual const ScriptObjectRef& Get() const = 0;
};

// On a request: its kind, its property and the values it carries, in order (the property's first).
class IScriptRequestSetup : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ISCRIPTREQUESTSETUP;
  virtual void Set(IScriptRequestData::RequestKind kind, ScriptID property,
                   std::vector<std::pair<ScriptID, ScriptData>> values) = 0;
};

}  // namespace hs
