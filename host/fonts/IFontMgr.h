#pragma once
// The fonts of the machine.

#include "host/base/PMString.h"
#include "host/fonts/FontIDs.h"
#include "host/objects/IPMUnknown.h"

namespace hs {

class IPMFont;

// On the session (0x3E01). The machine has the families fontconfig finds (fonts::FontSource: the
// PostScript base font names such as "Arial" and "Times New Roman" in their metric-compatible URW
// faces), in the styles their faces have (fonts::FontSource::HasStyle). A font name is a family
// name, optionally followed by a space and a style name ("Arial Bold"); the family alone names
// its Regular face. A font that an open document declares missing (its used-font list) is not
// found by name.
class IFontMgr : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IFONTMGR;

  // Slot 5: "Times New Roman".
  virtual PMString GetDefaultFontName() const = 0;
  // Slot 12: the font of the name with a reference for the caller; null when there is none. The
  // further arguments (0, kFontMgrFlags, kFontMgrHinting, 0) are accepted as the host takes them.
  virtual IPMFont* QueryFont(const PMString& name, int32 unused1 = 0, int32 flags = kFontMgrFlags,
                             PMReal hinting = kFontMgrHinting, int32 unused2 = 0) const = 0;
  // The face of the family with the style name; null when there is none.
  virtual IPMFont* QueryFont(const PMString& family, const PMString& style) const = 0;
  // Whether QueryFont would find the font of the name.
  virtual bool16 IsFontAvailable(const PMString& name, int32 flags = kFontMgrFlags) const = 0;

  // Host: the font text of a family the machine lacks is set in: the default family's face of the
  // nearest weight and slant (a font of the default family and the style asked for); null when
  // the machine has no font. The first substitution of each family and style is journaled
  // ("font").
  virtual IPMFont* QuerySubstitute(const PMString& family, const PMString& style) const = 0;
};

}  // namespace hs
