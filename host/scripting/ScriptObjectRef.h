#pragma once
// What a script names: an object of a kind, and for text its range.

#include "host/base/UIDRef.h"
#include "host/plugins/ScriptObjectKind.h"

namespace hs {

struct ScriptObjectRef {
  ScriptObjectKind kind = ScriptObjectKind::kApplication;
  // Null for the application; the story for text.
  UIDRef object;
  int32 start = 0;
  int32 end = 0;

  static ScriptObjectRef Application() { return {}; }
  static ScriptObjectRef Of(ScriptObjectKind kind, const UIDRef& object) { return {kind, object, 0, 0}; }
  static ScriptObjectRef Text(const UIDRef& story, int32 start, int32 end) {
    return {ScriptObjectKind::kText, story, start, end};
  }
};

}  // namespace hs
