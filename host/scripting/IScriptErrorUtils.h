#pragma once
// How script providers report bad parameters.

#include "host/objects/IPMUnknown.h"
#include "host/scripting/ScriptIDs.h"

namespace hs {

class IScriptRequestData;

// On the utilities (0x770C). Each report is journaled ("script" kind) and answers its error code,
// which the provider returns.
class IScriptErrorUtils : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ISCRIPTERRORUTILS;

  // kScriptMissingParameterError.
  virtual ErrorCode ReportMissingParameter(IScriptRequestData* request, ScriptID parameter) = 0;
  // kScriptWrongParameterError (30477).
  virtual ErrorCode ReportWrongParameter(IScriptRequestData* request, ScriptID parameter) = 0;
};

}  // namespace hs
