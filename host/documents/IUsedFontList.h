#pragma once
// The fonts a document uses.

#include "host/base/PMString.h"
#include "host/documents/DocumentConstants.h"
#include "host/objects/IPMUnknown.h"

namespace hs {

// On a document (0x3E02, persistent). Fixtures declare the fonts, missing or not; the font
// families the document's text uses (its workspace's font group list) are listed too, under their
// family names, missing when the machine lacks them (their text is set in a substitute, see
// IFontMgr::QuerySubstitute). A declared font answers as declared.
class IUsedFontList : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IUSEDFONTLIST;

  enum FontFilter : int32 { kAllFonts = 0, kMissingFonts = 1 };

  virtual int32 GetFontCount(FontFilter filter) const = 0;
  // The name of the font at the index (0 to GetFontCount(filter) - 1) among those the filter
  // counts, in the document's order; empty outside that range.
  virtual PMString GetFontName(FontFilter filter, int32 index) const = 0;
  // Adds the font, or changes whether it is missing when the document already lists it.
  virtual void AddFont(const PMString& name, bool16 missing) = 0;
  // True when the document lists the font as missing.
  virtual bool16 IsFontMissing(const PMString& name) const = 0;
};

}  // namespace hs
