#pragma once
// Making search scopes.

#include "host/text/findchange/ISearchTarget.h"

namespace hs {

// On the utilities (0x840D).
class IFindChangeUtils : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IFINDCHANGEUTILS;
  // The scope of the whole text of the story (its final character excluded); false when the
  // reference is not a story.
  virtual bool16 MakeStoryScope(const UIDRef& story, SearchScope* scope) const = 0;
};

}  // namespace hs
