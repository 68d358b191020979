#pragma once
// Reading the formatting of a story.

#include "host/objects/IPMUnknown.h"
#include "host/textattrs/TextAttrIDs.h"

namespace hs {

class IComposedStyle;

// On a story (0x233).
class ITextScanner : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ITEXTSCANNER;

  // The composed style at the position and, in length, the length of the uniform run from it
  // (it ends where the paragraph or character run ends, whatever changes there). No reference
  // is added: the style stays valid while the story is in memory. Null outside the story.
  virtual IComposedStyle* QueryStyleAt(int32 position, int32* length = nullptr) = 0;
  // The attribute of a catalogued class in force over [start, end), queried for the class's value
  // interface, with a reference for the caller: the value the composed styles give (the catalogue
  // default where nothing sets it). Null when it is not the same all over the range, for an empty
  // range or one outside the story, and for a class the catalogue does not know. The two further
  // arguments are accepted as the host takes them (both 0).
  virtual IPMUnknown* QueryAttributeAt(int32 start, int32 end, ClassID attributeClass, int32 unused1 = 0,
                                       int32 unused2 = 0) = 0;
};

}  // namespace hs
