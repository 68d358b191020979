#pragma once
// Glyphs of a face.

#include "host/fonts/FontIDs.h"
#include "host/objects/IPMUnknown.h"

namespace hs {

class IPMFont;

// On the utilities (0x2B5).
class IGlyphUtils : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IGLYPHUTILS;

  // The glyph of the code in the face: the code itself; 0 for a null face.
  virtual int32 GetGlyphID(const IPMFont* face, int32 code) const = 0;
};

}  // namespace hs
