#pragma once
// A font face at one size: the metrics of text set in it.

#include "host/fonts/FontIDs.h"
#include "host/objects/IPMUnknown.h"

#include <string>

namespace hs {

// Every face of the stand-in has the same metrics, in ems of the size: advance 0.5 per UTF-16
// unit (0.6 for the digits 0-9), ascent 0.75, descent 0.25; a glyph's ID is its code point.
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
  virtual void SetUp(PMReal size) = 0;
};

}  // namespace hs
