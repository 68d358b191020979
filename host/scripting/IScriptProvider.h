#pragma once
// A plug-in's answers to scripts.

#include "host/objects/IPMUnknown.h"
#include "host/scripting/ScriptIDs.h"

namespace hs {

class IScript;
class IScriptRequestData;

// On a script provider boss, which a module's resources list with the object kinds and script
// elements it serves (PlugInResources::scriptProviders). Implementations derive CScriptProvider.
class IScriptProvider : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ISCRIPTPROVIDER;

  // Called before each AccessProperty of the same request.
  virtual ErrorCode PreAccessProperty(IScriptRequestData* request, IScript* scriptObject) = 0;
  // Gets or sets the request's property of the script object: 0 on success, else an error code.
  virtual ErrorCode AccessProperty(IScriptRequestData* request, IScript* scriptObject) = 0;
};

}  // namespace hs
