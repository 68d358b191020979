#pragma once
// Scripts' requests to the plug-ins' script providers, as a script would send them.

#include "host/scripting/IScriptRequestData.h"
#include "host/scripting/ScriptData.h"
#include "host/scripting/ScriptObjectRef.h"

#include <utility>
#include <vector>

namespace hs {

// A request's result code and, for a get, the value answered.
struct ScriptAnswer {
  ErrorCode code = kFailure;
  ScriptData value;
};

// Finds the provider of a property on an object kind through the loaded modules' resources (the
// script element whose four-character code is the property, listed by a provider for the kind),
// makes a script object and a request, and calls the provider's PreAccessProperty and then
// AccessProperty. The bytes of values pass unchanged both ways. An exception out of the provider
// is caught and journaled and answers 1; a property no provider lists answers 1. Every request is
// journaled ("script": object, property, request kind, value type, result).
class Script {
public:
  static ScriptAnswer Get(const ScriptObjectRef& object, ScriptID property);
  // The first value's property is the one set; the others travel with it.
  static ScriptAnswer Set(const ScriptObjectRef& object, std::vector<std::pair<ScriptID, ScriptData>> values);
  // A request of any kind, with the values it carries.
  static ScriptAnswer Send(const ScriptObjectRef& object, IScriptRequestData::RequestKind kind, ScriptID property,
                           std::vector<std::pair<ScriptID, ScriptData>> values = {});
};

}  // namespace hs
