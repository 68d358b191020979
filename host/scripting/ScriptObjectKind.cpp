/*
 * Gives each script object kind its readable name; a value outside the listed kinds leaves the
 * switch and becomes "object", so the result is never null.
 */
#include "host/plugins/ScriptObjectKind.h"

namespace hs {

const char* ScriptObjectKindName(ScriptObjectKind kind) {
  switch (kind) {
    case ScriptObjectKind::kApplication: return "application";
    case ScriptObjectKind::kDocument: return "document";
    case ScriptObjectKind::kPage: return "page";
    case ScriptObjectKind::kPageItem: return "page item";
    case ScriptObjectKind::kText: return "text";
    case ScriptObjectKind::kMathMLItem: return "MathML item";
  }
  return "object";
}

}  // namespace hs
