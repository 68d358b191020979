// The script error utilities (0x770C).

#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/journal/Journal.h"
#include "host/scripting/IScriptErrorUtils.h"

namespace hs {

namespace {

// Both reports write a journal line and hand back the matching error code. The request itself is
// not touched, so the failure is known only through the returned code, which the caller has to
// pass on.
class ScriptErrorUtils final : public CPMUnknown<IScriptErrorUtils> {
public:
  explicit ScriptErrorUtils(IPMUnknown* boss) : CPMUnknown(boss) {}

  ErrorCode ReportMissingParameter(IScriptRequestData*, ScriptID parameter) override {
    // The ID shows as four quoted characters if all are printable, otherwise as a hex number.
    Journal::Write("script", "error: missing parameter " + ScriptIDText(parameter));
    return kScriptMissingParameterError;
  }

  ErrorCode ReportWrongParameter(IScriptRequestData*, ScriptID parameter) override {
    Journal::Write("script", "error: wrong parameter " + ScriptIDText(parameter));
    return kScriptWrongParameterError;
  }
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(ScriptErrorUtils, kScriptErrorUtilsImpl);

}  // namespace hs
