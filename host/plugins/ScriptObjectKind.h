#pragma once
// The kinds of object a script addresses.

namespace hs {

enum class ScriptObjectKind { kApplication, kDocument, kPage, kPageItem, kText, kMathMLItem };

// "application", "document", "page", "page item", "text", "MathML item".
const char* ScriptObjectKindName(ScriptObjectKind kind);

}  // namespace hs
