#pragma once
// The base of script providers.

#include "host/framework/CPMUnknown.h"
#include "host/scripting/IScriptProvider.h"

namespace hs {

// Answers nothing itself: PreAccessProperty succeeds, AccessProperty answers 1 for any property
// (journaled as the base's answer). A provider handles its own properties and hands every other
// one to the base.
class CScriptProvider : public CPMUnknown<IScriptProvider> {
public:
  explicit CScriptProvider(IPMUnknown* boss) : CPMUnknown(boss) {}

  ErrorCode PreAccessProperty(IScriptRequestData* request, IScript* scriptObject) override;
  ErrorCode AccessProperty(IScriptRequestData* request, IScript* scriptObject) override;
};

}  // namespace hs
