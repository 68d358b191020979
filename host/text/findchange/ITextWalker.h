#pragma once
// The walker that hands a scope to the search.

#include "host/text/findchange/ISearchTarget.h"

namespace hs {

// On the text walker (0x8425, implementation 0x8404).
class ITextWalker : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ITEXTWALKER;
  // Makes the scope the session's search target for the settings.
  virtual bool16 Initialize(const SearchScope& scope, const IPMUnknown* options) = 0;
};

}  // namespace hs
