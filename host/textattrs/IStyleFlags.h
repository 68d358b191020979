#pragma once
// The bold and italic flags of a composed style.

#include "host/objects/IPMUnknown.h"
#include "host/textattrs/TextAttrIDs.h"

namespace hs {

class IComposedStyle;

// On a story (0xA27E).
class IStyleFlags : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ISTYLEFLAGS;
  enum : int32 { kItalic = 1, kBold = 2 };

  // From the style's font style name: "Bold" kBold, "Italic" kItalic, "Bold Italic" both,
  // anything else 0; 0 for a null style.
  virtual int32 GetStyleFlags(const IComposedStyle* style) const = 0;
};

}  // namespace hs
