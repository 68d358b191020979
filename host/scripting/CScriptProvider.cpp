/*
 * Supplies the fallback answers of script providers: the pre-access step lets every request
 * through, while property access journals the property and fails.
 */
#include "host/scripting/CScriptProvider.h"

#include "host/journal/Journal.h"
#include "host/scripting/IScriptRequestData.h"

#include <string>

namespace hs {

ErrorCode CScriptProvider::PreAccessProperty(IScriptRequestData*, IScript*) { return kSuccess; }

ErrorCode CScriptProvider::AccessProperty(IScriptRequestData* request, IScript*) {
  Journal::Write("script", "base provider answers " + (request ? ScriptIDText(request->GetPropertyID()) : std::string("no request")));
  return kFailure;
}

}  // namespace hs
