#pragma once
// A font face at one size: the metrics of text set in it.

#include "host/fonts/FontIDs.h"
#include "host/objects/IPMUnknown.h"

#include <memory>
#include <string>

namespace hs {

namespace fonts {
class FontFace;
}

// The metrics are the machine's face's (see IFontMgr): text is shaped with its kerning and
// ligatures, as composition sets it.
class IFontInstance : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IFONTINSTANCE;

  // Slot 13: the advance width of the text, in points.
  virtual PMReal GetAdvanceWidth(const std::u16string& text) const = 0;
  // Slots 17 and 18: the ascent and the descent, in points (both positive).
  virtual PMReal GetAscent() const = 0;
  virtual PMReal GetDescent() const = 0;
  virtual PMReal GetSize() const = 0;

  // Host: set when the font makes the instance.
  virtual void SetUp(PMReal size, std::shared_ptr<const fonts::FontFace> face) = 0;
};

}  // namespace hs
